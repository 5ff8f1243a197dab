#pragma once
#include <string>

// ascentor-bench compare POSES: draws each pose of the file with culling on and with every
// panel drawn, at the benchmark's view size, and prints per pose
//   POSE <n> differing=<pixels> farther=<pixels> cluster=<largest group> culled_ms=<ms> full_ms=<ms>
// with n counting the poses from 1. Returns the exit status: 0, or 1 when the file cannot be
// read. A QGuiApplication must exist; the textures are read from `folder`.
int CompareCommand(const std::string& posesPath, const std::string& folder, int width, int height);
