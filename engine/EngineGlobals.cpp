/*
 * Finds a texture's id by name; an id of 0 counts as not found and throws.
 */
#include "engine/EngineGlobals.h"

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"

std::int32_t EngineGlobals::TextureIdByName(const std::string& name) const {
  if (const std::int32_t id = textures_.Find(name)) return id;
  throw RuntimeError("No texture named \"" + name + "\" has been loaded");
}
