/*
 * Checks the 24-bit BMP encoder byte by byte on a tiny picture, then takes its output as the
 * expected content of the files the writer leaves on disk. An encoder fault therefore shows in the
 * first test, while the later ones compare files with whatever the encoder returns. The file tests
 * work in the test temp folder under fixed names and delete what they made at their end.
 */
#include "engine/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/ScreenshotError.h"

namespace {
// Reads four bytes, lowest first, so 54, 0, 0, 0 gives 54. The top byte is widened to unsigned
// before its shift, since 128 or more shifted by 24 does not fit a signed int. The caller must
// make sure that at + 3 is inside the buffer.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// 3 x 2 picture: odd width, so every row carries three bytes of padding.
TEST(BmpWriter, HeaderRowsBottomUpBgrAndPadding) {
  const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  // top row
                              10, 11, 12, 13, 14, 15, 16, 17, 18};
  const auto bmp = EncodeBmp24(3, 2, rgb);
  // A row is 3 * 3 = 9 bytes, padded to 12. The test stops here on a wrong size because the lines
  // below index into the buffer.
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(U32(bmp, 10), 54u);
  EXPECT_EQ(U32(bmp, 18), 3u);
  EXPECT_EQ(U32(bmp, 22), 2u);
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(U32(bmp, 30), 0u);  // uncompressed
  const std::vector<std::uint8_t> bottomRow(bmp.begin() + 54, bmp.begin() + 66);
  EXPECT_EQ(bottomRow, (std::vector<std::uint8_t>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));
  const std::vector<std::uint8_t> topRow(bmp.begin() + 66, bmp.end());
  EXPECT_EQ(topRow, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
}

TEST(BmpWriter, WritesAndReplacesTheFile) {
  const std::string path = ::testing::TempDir() + "bmpwriter_test.bmp";
  { std::ofstream(path) << "an older, longer file that must not survive in part"; }
  const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  WriteBmp24(path, 2, 2, rgb);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, EncodeBmp24(2, 2, rgb));
  EXPECT_FALSE(std::ifstream(path + ".part").good());  // written beside it, then moved in
  std::remove(path.c_str());
}

#ifndef _WIN32
// A symbolic link that someone else put at the screenshot's name plus ".part", where a writer
// with a fixed temporary name would write, is not followed: what it points at stays as it is.
TEST(BmpWriter, ALinkAtAFixedTemporaryNameIsNotFollowed) {
  const std::string path = ::testing::TempDir() + "bmpwriter_link_test.bmp";
  const std::string victim = ::testing::TempDir() + "bmpwriter_link_victim";
  { std::ofstream(victim) << "precious"; }
  // A link left by an interrupted run would make symlink fail, as it does not replace an existing
  // name.
  std::remove((path + ".part").c_str());
  ASSERT_EQ(symlink(victim.c_str(), (path + ".part").c_str()), 0);
  const std::uint8_t rgb[3] = {1, 2, 3};
  WriteBmp24(path, 1, 1, rgb);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  std::ifstream shot(path, std::ios::binary);
  EXPECT_EQ((std::vector<std::uint8_t>{std::istreambuf_iterator<char>(shot), {}}), EncodeBmp24(1, 1, rgb));
  // Removing the link deletes only the link itself, so the file it points at needs its own entry.
  for (const std::string& file : {path, path + ".part", victim}) std::remove(file.c_str());
}
#endif

TEST(BmpWriter, FailureNamesThePathAndTheReason) {
  const std::uint8_t rgb[3] = {};
  // One path lies in a folder that does not exist; the other is itself a folder, which a file
  // cannot replace.
  for (const std::string& path : {std::string("/nonexistent-folder/shot.bmp"), ::testing::TempDir()}) {
    try {
      WriteBmp24(path, 1, 1, rgb);
      FAIL() << "no error for " << path;
    } catch (const ScreenshotError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("\"" + path + "\""), std::string::npos) << what;
      EXPECT_GT(what.size(), path.size() + 30) << what;  // a reason follows the path
      EXPECT_FALSE(std::ifstream(path + ".part").good()) << "left behind beside " << path;
    }
  }
}
}  // namespace
