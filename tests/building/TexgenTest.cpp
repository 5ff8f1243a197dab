/*
 * Runs the texture generator as a separate process and judges it by its exit status and the files
 * it leaves. The fixture names a folder for the running test and clears it before and after. One
 * test walks the texture table, checking leading bytes, decoded size and brightness spread, then
 * generates into a second folder and compares the bytes. The other expects failure when a plain
 * file blocks the folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "building/Textures.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunTexgen(const fs::path& folder) {
  const std::string command = std::string("\"") + ASCENTOR_TEXGEN + "\" \"" + folder.string() +
                              "\" 2>/dev/null";
  // This is a wait status, so exit code 1 reads as 256; callers may only compare it with zero.
  return std::system(command.c_str());
}

// Clearing the lowest set bit leaves zero only for a power of two: 384 & 383 is 256, so 384 fails,
// and just 256 and 512 pass.
bool PowerOfTwoInRange(int n) { return n >= 256 && n <= 512 && (n & (n - 1)) == 0; }

class Texgen : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest may run these side by side.
    root_ = fs::temp_directory_path() /
            ("ascentor-texgen-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
    // The folder is cleared but not created, so the generator must make "a" together with its
    // missing parent.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(Texgen, WritesTheTenPicturesInTheirFormats) {
  int argc = 1;
  char name[] = "texgen_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // image plugins are found through the application

  ASSERT_EQ(RunTexgen(root_ / "a"), 0);
  for (const TextureFile& texture : kTextureTable) {
    const fs::path path = root_ / "a" / std::string(texture.file);
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 16u);
    if (path.extension() == ".jpg")
      EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
    else
      EXPECT_EQ(bytes.substr(0, 2), "BM");

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path.string())));
    EXPECT_TRUE(PowerOfTwoInRange(image.width())) << image.width();
    EXPECT_TRUE(PowerOfTwoInRange(image.height())) << image.height();

    // A picture, not a flat fill: the brightness varies noticeably.
    double sum = 0, squares = 0;
    const double count = double(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const double g = qGray(image.pixel(x, y));
        sum += g;
        squares += g * g;
      }
    const double mean = sum / count;
    // Standard deviation, as the root of the mean square less the squared mean: half the pixels at
    // 100 and half at 110 give 11050 - 11025 = 25, hence 5.
    EXPECT_GT(std::sqrt(squares / count - mean * mean), 2.0);
  }

  // Seeded: a second run writes the very same files.
  ASSERT_EQ(RunTexgen(root_ / "b"), 0);
  for (const TextureFile& texture : kTextureTable)
    EXPECT_EQ(Bytes(root_ / "a" / std::string(texture.file)),
              Bytes(root_ / "b" / std::string(texture.file)))
        << texture.file;
}

TEST_F(Texgen, FailsWhenTheFolderCannotBeMade) {
  fs::create_directories(root_);
  std::ofstream(root_ / "plain-file") << "x";
  EXPECT_NE(RunTexgen(root_ / "plain-file"), 0);
  EXPECT_NE(RunTexgen(root_ / "plain-file" / "below"), 0);
}

}  // namespace
