#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

class TextureTable;

// The loaded pictures as WebGL textures, by texture id: repeated, trilinear, with mipmaps.
class WebGlTextures {
 public:
  // Uploads each texture whose picture is not the one uploaded; true when any was.
  bool Ensure(const TextureTable& textures);
  void Bind(std::int32_t textureId) const;
  std::size_t Count() const { return textures_.size(); }

 private:
  struct Uploaded {
    GLuint name = 0;
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
  };
  std::vector<Uploaded> textures_;  // by texture id - 1
};
