/*
 * Reads pictures through the engine and files them in its texture table.
 */
#include "engine/TextureFactory.h"

#include "engine/Engine.h"

std::int32_t TextureFactory::LoadTexture(const std::string& file, const std::string& name, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, std::int32_t) {
  // Read before the table is touched, so a file that cannot be read leaves the entries unchanged.
  TextureImage image = engine_.ReadImage(file);
  return engine_.Textures().Add(name, file, std::move(image));
}

void TextureFactory::Prefetch(const std::vector<std::string>& files) { engine_.PrefetchImages(files); }
