#pragma once
#include <vector>

#include "engine/TextureImage.h"

// The full mipmap chain of a picture, level 0 first, down to 1 x 1. Each level halves the
// sizes (rounding down, never below 1) and averages 2 x 2 blocks; an odd last column or row
// is folded into its neighbour's average so that no texel is dropped.
std::vector<TextureImage> BuildMipmapChain(const TextureImage& base);
// The same, keeping `base` itself as level 0 rather than a copy of it.
std::vector<TextureImage> BuildMipmapChain(TextureImage&& base);
