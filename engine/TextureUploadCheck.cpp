/*
 * Stops a bad picture by exception: one check weighs its bytes against its sides, the other its
 * sides against a limit.
 */
#include "engine/TextureUploadCheck.h"

#include <cstddef>

#include "engine/RuntimeError.h"

void CheckHasPicture(const std::string& texture, const TextureImage& image) {
  // The sides are tested first because a negative one would turn huge as size_t. A 2 x 2 picture
  // needs 16 bytes; extra bytes pass.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
    throw RuntimeError("texture \"" + texture + "\" has no picture to upload");
}

void CheckWithinLimit(const std::string& texture, const TextureImage& image, int maxSize,
                      const std::string& device) {
  if (image.width > maxSize || image.height > maxSize)
    throw RuntimeError("texture \"" + texture + "\" is " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + ", larger than " + device +
                       "'s limit of " + std::to_string(maxSize));
}
