#include "engine/images/Mipmaps.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TextureImage Grey(int w, int h, std::uint8_t (*value)(int x, int y)) {
  TextureImage image{w, h, {}, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = value(x, y);
      image.rgba.insert(image.rgba.end(), {v, v, v, 255});
    }
  return image;
}

TEST(Mipmaps, LevelsHalveDownToOnePixelAveragingBlocks) {
  const TextureImage base = Grey(4, 2, [](int x, int) { return std::uint8_t(x * 60); });
  const auto levels = BuildMipmapLevels(base);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].width, 2);
  EXPECT_EQ(levels[0].height, 1);
  EXPECT_EQ(levels[0].rgba[0], 30);   // (0 + 60) / 2
  EXPECT_EQ(levels[0].rgba[4], 150);  // (120 + 180) / 2
  EXPECT_EQ(levels[1].width, 1);
  EXPECT_EQ(levels[1].rgba[0], 90);
  EXPECT_EQ(levels[1].rgba[3], 255);
  EXPECT_EQ(base.rgba.size(), 4u * 2u * 4u);  // the base is left as it was
}

// An odd last column is folded into its neighbour, so that a bright edge is not lost.
TEST(Mipmaps, OddSizesKeepEveryTexel) {
  const auto levels = BuildMipmapLevels(Grey(3, 1, [](int x, int) { return std::uint8_t(x == 2 ? 255 : 0); }));
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].width, 1);
  EXPECT_EQ(levels[0].rgba[0], 85);  // (0 + 0 + 255) / 3
  EXPECT_TRUE(BuildMipmapLevels(TextureImage{}).empty());
  EXPECT_TRUE(BuildMipmapLevels(Grey(1, 1, [](int, int) { return std::uint8_t(7); })).empty());
}

// Many levels, so that the list of levels grows while each is made from the one before.
TEST(Mipmaps, LargePictureGetsEveryLevelFromTheOneAbove) {
  const TextureImage base = Grey(512, 256, [](int x, int y) { return std::uint8_t((x ^ y) & 0xff); });
  const auto levels = BuildMipmapLevels(base);
  ASSERT_EQ(levels.size(), 9u);  // 256 x 128 down to 1 x 1
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].width, std::max(1, 256 >> i)) << i;
    EXPECT_EQ(levels[i].height, std::max(1, 128 >> i)) << i;
    EXPECT_EQ(levels[i].rgba.size(), std::size_t(levels[i].width * levels[i].height * 4)) << i;
  }
  const auto& a = levels[0].rgba;
  EXPECT_EQ(levels[1].rgba[0], std::uint8_t((a[0] + a[4] + a[256 * 4] + a[256 * 4 + 4] + 2) / 4));
}

// Every texel of every level is the rounded mean of its 2 x 2 block, whatever the width does to
// the several texels made at a time: widths around such groups, on a picture of random bytes
// (alpha included), each output checked against the block's own four values.
TEST(Mipmaps, EvenSizesAverageEachBlockRoundedAtEveryWidth) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return std::uint8_t(seed >> 24);
  };
  for (const int width : {2, 4, 6, 8, 10, 14, 16, 18, 30, 32, 34, 64, 98}) {
    TextureImage base{width, 6, {}, {}};
    for (int i = 0; i < width * 6 * 4; ++i) base.rgba.push_back(next());
    const auto levels = BuildMipmapLevels(base);
    ASSERT_FALSE(levels.empty());
    const TextureImage& half = levels[0];
    ASSERT_EQ(half.width, width / 2);
    ASSERT_EQ(half.height, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width / 2; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          auto at = [&](int sx, int sy) { return int(base.rgba[std::size_t((sy * width + sx) * 4 + ch)]); };
          const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                          at(2 * x + 1, 2 * y + 1);
          ASSERT_EQ(int(half.rgba[std::size_t((y * half.width + x) * 4 + ch)]), (sum + 2) / 4)
              << "width " << width << " texel " << x << "," << y << " channel " << ch;
        }
  }
}

// A chain handed in with the picture is used only when it is the one BuildMipmapLevels makes.
TEST(Mipmaps, ChainOfAPictureIsKnownByItsSizes) {
  const TextureImage base = Grey(8, 2, [](int x, int) { return std::uint8_t(x); });
  const std::vector<TextureImage> chain = BuildMipmapLevels(base);  // 4x1, 2x1, 1x1
  EXPECT_TRUE(IsMipmapChainOf(base, chain));
  std::vector<TextureImage> shorter(chain.begin(), chain.end() - 1);
  EXPECT_FALSE(IsMipmapChainOf(base, shorter));
  std::vector<TextureImage> longer = chain;
  longer.push_back(chain.back());
  EXPECT_FALSE(IsMipmapChainOf(base, longer));
  std::vector<TextureImage> cut = chain;
  cut[1].rgba.pop_back();
  EXPECT_FALSE(IsMipmapChainOf(base, cut));
  EXPECT_FALSE(IsMipmapChainOf(base, {}));
  EXPECT_FALSE(IsMipmapChainOf(Grey(16, 2, [](int, int) { return std::uint8_t(0); }), chain));
  EXPECT_TRUE(IsMipmapChainOf(Grey(1, 1, [](int, int) { return std::uint8_t(0); }), {}));
}

}  // namespace
