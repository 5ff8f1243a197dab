#pragma once
#include <string>

#include "engine/TextureImage.h"

// Decodes the picture in `path` as RGBA, whatever its extension says. A file that is missing,
// empty, not a picture, cut short, or larger than the decoder is allowed to allocate is a
// RuntimeError that names the file and the reason.
TextureImage LoadImageFile(const std::string& path);

// The most memory one decoded picture may take.
inline constexpr int kImageAllocationLimitMB = 64;
