#include "building/Textures.h"

#include <string>
#include <vector>

#include "building/MeshGroups.h"
#include "engine/TextureFactory.h"

// The five numbers after the names are the load call's own constants; this engine ignores them.
void LoadTextures(TextureFactory& textures) {
  for (const TextureFile& texture : kTextureTable)
    textures.LoadTexture(std::string(texture.file), std::string(texture.name), -1, -1, 0, -1, -1);
}

void PrefetchTextures(TextureFactory& textures) {
  std::vector<std::string> files;
  for (const TextureFile& texture : kTextureTable) files.emplace_back(texture.file);
  textures.Prefetch(files);
}
