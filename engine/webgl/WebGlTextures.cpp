/*
 * Keeps one GL texture per entry of the texture table and binds them by id. Ensure walks the table
 * and uploads what is new or changed, and it has to cover an id before Bind is given it. The
 * vector they share only grows.
 */
#include "engine/webgl/WebGlTextures.h"

#include <string>

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"
#include "engine/TextureUploadCheck.h"

bool WebGlTextures::Ensure(const TextureTable& textures) {
  const auto& entries = textures.Entries();
  if (textures_.size() < entries.size()) textures_.resize(entries.size());
  bool uploaded = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TextureImage& image = entries[i].image;
    Uploaded& up = textures_[i];
    // A picture is recognised by its address and size, not by its pixels, so a changed one needs a
    // new buffer or new dimensions to be uploaded.
    if (up.name && up.data == image.rgba.data() && up.width == image.width &&
        up.height == image.height)
      continue;
    CheckHasPicture(entries[i].name, image);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    CheckWithinLimit(entries[i].name, image, maxSize, "WebGL");
    // A replaced picture keeps its texture name; only the storage is redefined.
    if (!up.name) glGenTextures(1, &up.name);
    glBindTexture(GL_TEXTURE_2D, up.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // The browser's rasteriser makes the chain; each level averages 2 x 2 texels, as the
    // desktop device's own chain does.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
      throw RuntimeError("WebGL error " + std::to_string(error) + " while uploading texture \"" +
                         entries[i].name + "\"");
    // Noted only after the error check, so a failed upload is retried.
    up.data = image.rgba.data();
    up.width = image.width;
    up.height = image.height;
    uploaded = true;
  }
  return uploaded;
}

void WebGlTextures::Bind(std::int32_t textureId) const {
  // Ids start at 1: id 1 is element 0.
  glBindTexture(GL_TEXTURE_2D, textures_[std::size_t(textureId - 1)].name);
}
