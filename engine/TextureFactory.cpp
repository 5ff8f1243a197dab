#include "engine/TextureFactory.h"

#include "engine/Engine.h"

Long TextureFactory::LoadTexture(const std::string& file, const std::string& name, Long, Long,
                                 Long, Long, Long) {
  TextureImage image = engine_.ReadImage(file);
  return engine_.Textures().Add(name, file, std::move(image));
}

void TextureFactory::Prefetch(const std::vector<std::string>& files) { engine_.PrefetchImages(files); }
