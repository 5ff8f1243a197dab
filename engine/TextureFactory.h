#pragma once
#include <string>
#include <vector>

#include "engine/Types.h"

class Engine;

class TextureFactory {
 public:
  explicit TextureFactory(Engine& engine) : engine_(engine) {}
  // Loads the picture in `file` (found in the engine's search folder) under `name`.
  // The five trailing values are unused. A file that cannot be read is a RuntimeError.
  Long LoadTexture(const std::string& file, const std::string& name, Long, Long, Long, Long,
                   Long);
  // Starts reading the pictures in `files` ahead, for LoadTexture to find them read.
  void Prefetch(const std::vector<std::string>& files);

 private:
  Engine& engine_;
};
