#pragma once
#include <cstdint>
#include <vector>

// A decoded picture: rows top to bottom, four bytes (R, G, B, A) a pixel.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // The mipmap levels below it, level 1 first, where the device made them as it read the
  // picture; empty where it did not.
  std::vector<TextureImage> smaller;
};
