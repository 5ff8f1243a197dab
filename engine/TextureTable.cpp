/*
 * Stores textures in load order and finds them by a linear search on the name; an id is the index
 * plus one.
 */
#include "engine/TextureTable.h"

std::int32_t TextureTable::Add(std::string name, std::string file, TextureImage image) {
  // Find's 0 counts as false. A known name keeps its id, so panels holding that id get the new
  // picture.
  if (const std::int32_t id = Find(name)) {
    Entry& entry = entries_[std::size_t(id - 1)];
    entry.file = std::move(file);
    entry.image = std::move(image);
    return id;
  }
  entries_.push_back({std::move(name), std::move(file), std::move(image)});
  return static_cast<std::int32_t>(entries_.size());
}

std::int32_t TextureTable::Find(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<std::int32_t>(i + 1);
  return 0;
}
