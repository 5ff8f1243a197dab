#pragma once
#include <string>

// ascentor-bench frames POSES: draws the poses of the file one frame each, in order, as a
// journey draws its frames, for an instruction counter (callgrind) to count frame by frame.
// The first pose and a fill frame are drawn first, uncounted, so that the geometry is made and
// the shaders compiled; then one fill frame through CountedFillFrame, and each pose through
// CountedPoseFrame, each followed by a call of EndOfCountedFrame. Prints `FRAMES <n>` when done. Returns 0, or 1 when the file cannot be
// read. A QGuiApplication must exist; the textures are read from `folder`.
int FramesCommand(const std::string& posesPath, const std::string& folder, int width, int height);
