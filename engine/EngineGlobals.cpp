#include "engine/EngineGlobals.h"

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"

Long EngineGlobals::TextureIdByName(const std::string& name) const {
  if (const Long id = textures_.Find(name)) return id;
  throw RuntimeError("No texture named \"" + name + "\" has been loaded");
}
