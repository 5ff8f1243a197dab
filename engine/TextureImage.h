#pragma once
#include <cstdint>
#include <vector>

// A decoded picture: rows top to bottom, four bytes (R, G, B, A) a pixel.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
