#pragma once
#include <string>

#include "engine/TextureImage.h"

// What every device checks of a picture before it uploads it. Each throws a RuntimeError that
// names the texture.

// The picture must hold its width x height RGBA pixels.
void CheckHasPicture(const std::string& texture, const TextureImage& image);
// Neither side may exceed the device's largest texture side, `maxSize`; `device` names the
// device's API in the message ("OpenGL", "WebGL").
void CheckWithinLimit(const std::string& texture, const TextureImage& image, int maxSize,
                      const std::string& device);
