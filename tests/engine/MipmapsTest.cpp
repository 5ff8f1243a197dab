#include "engine/gl/Mipmaps.h"

#include <gtest/gtest.h>

namespace {

TextureImage Grey(int w, int h, std::uint8_t (*value)(int x, int y)) {
  TextureImage image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = value(x, y);
      image.rgba.insert(image.rgba.end(), {v, v, v, 255});
    }
  return image;
}

TEST(Mipmaps, ChainHalvesDownToOnePixelAveragingBlocks) {
  const auto chain = BuildMipmapChain(Grey(4, 2, [](int x, int) { return std::uint8_t(x * 60); }));
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].width, 2);
  EXPECT_EQ(chain[1].height, 1);
  EXPECT_EQ(chain[1].rgba[0], 30);   // (0 + 60) / 2
  EXPECT_EQ(chain[1].rgba[4], 150);  // (120 + 180) / 2
  EXPECT_EQ(chain[2].width, 1);
  EXPECT_EQ(chain[2].rgba[0], 90);
  EXPECT_EQ(chain[2].rgba[3], 255);
}

// An odd last column is folded into its neighbour, so that a bright edge is not lost.
TEST(Mipmaps, OddSizesKeepEveryTexel) {
  const auto chain = BuildMipmapChain(Grey(3, 1, [](int x, int) { return std::uint8_t(x == 2 ? 255 : 0); }));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].width, 1);
  EXPECT_EQ(chain[1].rgba[0], 85);  // (0 + 0 + 255) / 3
  EXPECT_TRUE(BuildMipmapChain(TextureImage{}).empty());
}

}  // namespace
