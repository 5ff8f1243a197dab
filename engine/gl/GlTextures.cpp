/*
 * Keeps one OpenGL texture for each entry of the texture table, in step with the entry's picture.
 * Ensure skips the pictures it has already stored, checks the others, finds or builds their
 * smaller levels, uploads them and notes what it uploaded. Bind only looks a texture up by id, so
 * Ensure must have run on a table that holds that id.
 */
#include "engine/gl/GlTextures.h"

#include <QOpenGLFunctions_3_3_Core>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"
#include "engine/TextureUploadCheck.h"
#include "engine/gl/GlErrorText.h"
#include "engine/images/Mipmaps.h"

void SetTextureParameters(QOpenGLFunctions_3_3_Core& gl, GLint maxLevel) {
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Left at its default, the maximum would ask for levels down to 1 x 1, and a texture lacking one
  // of them would be incomplete.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

bool GlTextures::Ensure(QOpenGLFunctions_3_3_Core& gl, GlContext::TexStorage2D texStorage2D,
                        const TextureTable& textures) {
  const auto& entries = textures.Entries();
  // The list only grows, so an id keeps its slot and its texture.
  if (textures_.size() < entries.size()) textures_.resize(entries.size());
  bool uploaded = false;
  GLint maxSize = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TextureImage& image = entries[i].image;
    Uploaded& up = textures_[i];
    // A picture is known by the address of its pixels and its size, not by its content: pixels
    // rewritten in place are not uploaded again.
    if (up.name && up.data == image.rgba.data() && up.width == image.width &&
        up.height == image.height)
      continue;
    CheckHasPicture(entries[i].name, image);
    // Asked once per call, and only when some picture needs uploading.
    if (!maxSize) gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    CheckWithinLimit(entries[i].name, image, maxSize, "OpenGL");
    // The chain is built on the CPU rather than by glGenerateMipmap, which a software
    // rasteriser runs slowly, and mostly as the picture is read (ahead, at start-up); level 0
    // is the loaded picture itself.
    std::vector<TextureImage> built;
    if (!IsMipmapChainOf(image, image.smaller)) built = BuildMipmapLevels(image);
    const std::vector<TextureImage>& smaller = built.empty() ? image.smaller : built;
    // Storage made at once cannot be made again: a new picture gets a new texture.
    if (up.name && texStorage2D) gl.glDeleteTextures(1, &up.name);
    // Without glTexStorage2D a replaced picture keeps its texture name, and glTexImage2D redefines
    // the levels under it.
    if (!up.name || texStorage2D) gl.glGenTextures(1, &up.name);
    gl.glBindTexture(GL_TEXTURE_2D, up.name);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texStorage2D) {
      // The count includes level 0: a 4 x 4 picture with smaller levels of 2 x 2 and 1 x 1 has
      // three, and its maximum level below is 2.
      texStorage2D(GL_TEXTURE_2D, GLsizei(smaller.size() + 1), GL_RGBA8, image.width,
                   image.height);
      gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA,
                         GL_UNSIGNED_BYTE, image.rgba.data());
      for (std::size_t level = 0; level < smaller.size(); ++level)
        gl.glTexSubImage2D(GL_TEXTURE_2D, GLint(level + 1), 0, 0, smaller[level].width,
                           smaller[level].height, GL_RGBA, GL_UNSIGNED_BYTE,
                           smaller[level].rgba.data());
    } else {
      gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, image.rgba.data());
      for (std::size_t level = 0; level < smaller.size(); ++level)
        gl.glTexImage2D(GL_TEXTURE_2D, GLint(level + 1), GL_RGBA8, smaller[level].width,
                        smaller[level].height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        smaller[level].rgba.data());
    }
    SetTextureParameters(gl, GLint(smaller.size()));
    if (const GLenum error = gl.glGetError(); error != GL_NO_ERROR)
      throw RuntimeError(GlErrorText(error) + " while uploading texture \"" + entries[i].name +
                         "\"");
    // Noted only once the upload has passed the error check, so a picture that failed is not taken
    // for a stored one.
    up.data = image.rgba.data();
    up.width = image.width;
    up.height = image.height;
    uploaded = true;
  }
  return uploaded;
}

void GlTextures::Bind(QOpenGLFunctions_3_3_Core& gl, std::int32_t textureId) const {
  // Ids count from 1, so id 1 is slot 0; the id must lie between 1 and Count(), as nothing here
  // checks it.
  gl.glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(textureId - 1)].name);
}
