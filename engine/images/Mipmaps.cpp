#include "engine/images/Mipmaps.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {
// One row of the even case: each output texel channel is (a0 + a1 + b0 + b1 + 2) / 4 of the
// 2 x 2 block above it, `a` and `b` being the block's two source rows.
void HalveRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int width) {
  int x = 0;
#if defined(__SSE2__) || defined(_M_X64)
  // Four output texels at a time: the block sums in 16-bit lanes, rounded and packed back.
  const __m128i zero = _mm_setzero_si128();
  const __m128i two = _mm_set1_epi16(2);
  for (; x + 4 <= width; x += 4) {
    const std::uint8_t* pa = a + 8 * x;
    const std::uint8_t* pb = b + 8 * x;
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + 16));
    // Column sums of source texels 0-1, 2-3, 4-5, 6-7, two texels a register.
    const __m128i c01 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
    const __m128i c23 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
    const __m128i c45 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
    const __m128i c67 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
    // Even texels beside odd ones: output texels 0 and 1, then 2 and 3.
    const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi64(c01, c23), _mm_unpackhi_epi64(c01, c23));
    const __m128i s23 = _mm_add_epi16(_mm_unpacklo_epi64(c45, c67), _mm_unpackhi_epi64(c45, c67));
    const __m128i r01 = _mm_srli_epi16(_mm_add_epi16(s01, two), 2);
    const __m128i r23 = _mm_srli_epi16(_mm_add_epi16(s23, two), 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(r01, r23));
  }
#endif
  for (; x < width; ++x) {
    const int s = 8 * x;
    for (int ch = 0; ch < 4; ++ch)
      out[4 * x + ch] =
          std::uint8_t((a[s + ch] + a[s + 4 + ch] + b[s + ch] + b[s + 4 + ch] + 2) / 4);
  }
}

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
      HalveRow(a, a + row, dst.rgba.data() + std::size_t(y) * std::size_t(dst.width) * 4,
               dst.width);
    }
    return dst;
  }
  for (int y = 0; y < dst.height; ++y) {
    const int y0 = std::min(2 * y, src.height - 1);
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
