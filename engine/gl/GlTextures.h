#pragma once
#include <QtGui/qopengl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/GlContext.h"

class QOpenGLFunctions_3_3_Core;
class TextureTable;

// The filtering and wrapping of every texture bound to GL_TEXTURE_2D, with levels 0 to
// `maxLevel`.
void SetTextureParameters(QOpenGLFunctions_3_3_Core& gl, GLint maxLevel);

// The textures as OpenGL holds them, by texture id: each picture of the table uploaded once
// with its mipmap chain, and again only when the table holds another picture under its id.
class GlTextures {
 public:
  // Uploads every picture not uploaded as it stands, in the current context; whether any was.
  // A picture that cannot be uploaded is a RuntimeError naming its texture.
  bool Ensure(QOpenGLFunctions_3_3_Core& gl, GlContext::TexStorage2D texStorage2D,
              const TextureTable& textures);
  void Bind(QOpenGLFunctions_3_3_Core& gl, std::int32_t textureId) const;
  // Texture ids from 1 to Count() are uploaded.
  std::size_t Count() const { return textures_.size(); }

 private:
  struct Uploaded {
    GLuint name = 0;
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
  };
  std::vector<Uploaded> textures_;  // by texture id - 1
};
