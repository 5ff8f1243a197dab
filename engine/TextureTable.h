#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TextureImage.h"

// The engine's loaded textures. Ids start at 1 in load order; 0 is never a texture.
class TextureTable {
 public:
  struct Entry {
    std::string name;
    std::string file;
    TextureImage image;
  };

  // Adds a texture, or replaces the picture of one already loaded under that name.
  std::int32_t Add(std::string name, std::string file, TextureImage image);
  // 0 when no texture has that name.
  std::int32_t Find(const std::string& name) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry& ById(std::int32_t id) const { return entries_.at(std::size_t(id - 1)); }

 private:
  std::vector<Entry> entries_;
};
