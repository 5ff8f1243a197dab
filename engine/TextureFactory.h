#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Engine;

class TextureFactory {
 public:
  explicit TextureFactory(Engine& engine) : engine_(engine) {}
  // Loads the picture in `file` (found in the engine's search folder) under `name`.
  // The five trailing values are unused. A file that cannot be read is a RuntimeError.
  std::int32_t LoadTexture(const std::string& file, const std::string& name, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t);
  // Starts reading the pictures in `files` ahead, for LoadTexture to find them read.
  void Prefetch(const std::vector<std::string>& files);

 private:
  Engine& engine_;
};
