#pragma once
#include <cstdint>
#include <string>

class TextureTable;

// Engine-wide look-ups that need no object of their own.
class EngineGlobals {
 public:
  explicit EngineGlobals(const TextureTable& textures) : textures_(textures) {}
  // The id that the panel operations take; a name never loaded is a RuntimeError naming it.
  std::int32_t TextureIdByName(const std::string& name) const;

 private:
  const TextureTable& textures_;
};
