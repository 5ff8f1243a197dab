/*
 * Shrinks RGBA pictures by repeated halving, averaging each level from the one before it rather
 * than from the base. The chain builder and the chain check apply the same size rule, halving
 * rounded down with a floor of 1, so the two must change together. The check compares sizes, not
 * texel values.
 */
#include "engine/images/Mipmaps.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
TextureImage Halve(const TextureImage& src) {
  TextureImage dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.rgba.resize(std::size_t(dst.width) * std::size_t(dst.height) * 4);
  if (src.width % 2 == 0 && src.height % 2 == 0) {
    // The common case, without the odd-edge bookkeeping: it runs at start-up for every level.
    const std::size_t row = std::size_t(src.width) * 4;
    for (int y = 0; y < dst.height; ++y) {
      const std::uint8_t* a = src.rgba.data() + std::size_t(2 * y) * row;
      const std::uint8_t* b = a + row;
      std::uint8_t* out = dst.rgba.data() + std::size_t(y) * std::size_t(dst.width) * 4;
      for (int x = 0; x < dst.width * 4; x += 4) {
        const int s = 2 * x;
        // Adding 2 rounds to nearest, as count / 2 does below: a sum of 6 gives 2, not 1.
        for (int ch = 0; ch < 4; ++ch)
          out[x + ch] = std::uint8_t((a[s + ch] + a[s + 4 + ch] + b[s + ch] + b[s + 4 + ch] + 2) / 4);
      }
    }
    return dst;
  }
  for (int y = 0; y < dst.height; ++y) {
    const int y0 = std::min(2 * y, src.height - 1);
    // The last row reaches to the source's end: of 5 rows, output row 1 averages rows 2 to 4. A
    // side of 1 gives one sample.
    const int y1 = (y == dst.height - 1) ? src.height - 1 : std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = std::min(2 * x, src.width - 1);
      const int x1 = (x == dst.width - 1) ? src.width - 1 : std::min(2 * x + 1, src.width - 1);
      for (int ch = 0; ch < 4; ++ch) {
        unsigned sum = 0, count = 0;
        for (int yy = y0; yy <= y1; ++yy)
          for (int xx = x0; xx <= x1; ++xx) {
            sum += src.rgba[(std::size_t(yy) * std::size_t(src.width) + std::size_t(xx)) * 4 + ch];
            ++count;
          }
        dst.rgba[(std::size_t(y) * std::size_t(dst.width) + std::size_t(x)) * 4 + ch] =
            std::uint8_t((sum + count / 2) / count);
      }
    }
  }
  return dst;
}
}  // namespace

std::vector<TextureImage> BuildMipmapLevels(const TextureImage& base) {
  std::vector<TextureImage> levels;
  if (base.width <= 0 || base.height <= 0) return levels;
  // At least one side shrinks each time, so the loop ends: 5 x 3 gives 2 x 1, then 1 x 1. A 1 x 1
  // base has no levels.
  for (const TextureImage* last = &base; last->width > 1 || last->height > 1;) {
    TextureImage next = Halve(*last);
    levels.push_back(std::move(next));
    last = &levels.back();  // after the push: the vector may have moved
  }
  return levels;
}

bool IsMipmapChainOf(const TextureImage& base, const std::vector<TextureImage>& levels) {
  int width = base.width, height = base.height;
  for (const TextureImage& level : levels) {
    if (width == 1 && height == 1) return false;  // one too many
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    if (level.width != width || level.height != height ||
        level.rgba.size() != std::size_t(width) * std::size_t(height) * 4)
      return false;
  }
  // A chain that stops early fails here; an empty one passes only for a 1 x 1 base.
  return width == 1 && height == 1;
}
