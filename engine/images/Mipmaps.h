#pragma once
#include <vector>

#include "engine/TextureImage.h"

// The mipmap levels below a picture, level 1 first, down to 1 x 1; the picture itself is level
// 0, uploaded as it stands. Each level halves the sizes (rounding down, never below 1) and
// averages 2 x 2 blocks; an odd last column or row is folded into its neighbour's average so
// that no texel is dropped.
std::vector<TextureImage> BuildMipmapLevels(const TextureImage& base);

// Whether `levels` has the sizes of the chain below `base` that BuildMipmapLevels makes.
bool IsMipmapChainOf(const TextureImage& base, const std::vector<TextureImage>& levels);
