#pragma once
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/tower/PoseFile.h"
#include "tests/support/tower/TowerView.h"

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

// The poses of the file, and the tower built for them in a view of `width` x `height` with the
// textures of `folder`; null, with the message, when the file cannot be read.
inline std::unique_ptr<TowerView> ViewForPoses(const std::string& path, const std::string& folder,
                                               int width, int height,
                                               std::vector<ViewPose>& poses) {
  if (!PosesFromFile(path, poses)) return nullptr;
  auto view = std::make_unique<TowerView>(width, height);
  view->Start();
  view->Build(folder);
  return view;
}
