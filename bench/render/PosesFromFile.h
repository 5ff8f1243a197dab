#pragma once
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tower/PoseFile.h"

// The poses of a pose file, or false with a message on standard error naming the file.
inline bool PosesFromFile(const std::string& path, std::vector<ViewPose>& poses) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "ascentor-bench: cannot read %s\n", path.c_str());
    return false;
  }
  try {
    poses = ReadPoses(in);
  } catch (const PoseFileError& e) {
    std::fprintf(stderr, "ascentor-bench: %s: %s\n", path.c_str(), e.what());
    return false;
  }
  return true;
}
