#pragma once
#include <string>

// ascentor-bench compare POSES: draws each pose of the file with culling on and with every
// panel drawn, at the benchmark's view size, and prints per pose
//   POSE <n> differing=<pixels> farther=<pixels> cluster=<largest group> culled_ms=<ms> full_ms=<ms>
// with n counting the poses from 1. Returns the exit status: 0, or 1 when the file cannot be
// read. With ASCENTOR_DIFF_DIR set, a pose with three or more connected pixels farther has
// both its pictures saved there as pose<n>_culled.png and pose<n>_full.png. A QGuiApplication must exist; the textures are read from `folder`.
int CompareCommand(const std::string& posesPath, const std::string& folder, int width, int height);
