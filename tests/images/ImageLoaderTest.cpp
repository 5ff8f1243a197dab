#include "engine/images/ImageLoader.h"

#include <QImage>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "engine/BmpWriter.h"
#include "engine/RuntimeError.h"

namespace {

std::string Temp(const std::string& name) { return ::testing::TempDir() + "imageloader_" + name; }

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A picture with a little structure, so that a decoder cut short cannot guess the rest.
std::string SavedPicture(const std::string& name, const char* format) {
  QImage image(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 8));
  const std::string path = Temp(name);
  EXPECT_TRUE(image.save(QString::fromStdString(path), format, 90));
  return path;
}

TEST(ImageLoader, DecodesByContentIntoRgbaRowsTopDown) {
  const std::string bmp = SavedPicture("good.bmp", "BMP");
  const TextureImage image = LoadImageFile(bmp);
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 48);
  ASSERT_EQ(image.rgba.size(), 64u * 48u * 4u);
  const std::size_t at = (std::size_t(10) * 64 + 3) * 4;  // x 3, y 10
  EXPECT_EQ(image.rgba[at], 12);
  EXPECT_EQ(image.rgba[at + 1], 50);
  EXPECT_EQ(image.rgba[at + 3], 255);
  // A JPEG under a .bmp name still loads: the content decides.
  const std::string jpeg = SavedPicture("really-a-jpeg.bmp", "JPEG");
  EXPECT_EQ(LoadImageFile(jpeg).width, 64);
}

// Plain 24-bit BMPs are decoded without Qt: they must come out as Qt's decoder has them, rows
// padded to four bytes, stored bottom-up or, with a negative height, top-down.
TEST(ImageLoader, PlainBmpDecodesAsQtDecodesIt) {
  constexpr int kW = 13, kH = 7;  // 39 bytes a row: one byte of padding
  std::vector<std::uint8_t> rgb(std::size_t(kW) * kH * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 37 + 11);
  const std::vector<std::uint8_t> bottomUp = EncodeBmp24(kW, kH, rgb.data());
  std::vector<std::uint8_t> topDown = bottomUp;
  const std::size_t row = 40, offset = std::size_t(bottomUp[10]);
  for (int y = 0; y < kH; ++y)
    std::copy_n(bottomUp.begin() + long(offset + row * std::size_t(kH - 1 - y)), row,
                topDown.begin() + long(offset + row * std::size_t(y)));
  for (int i = 0; i < 4; ++i) topDown[22 + std::size_t(i)] = std::uint8_t(std::uint32_t(-kH) >> (8 * i));
  for (const auto& [name, bytes] : {std::pair{"plain_up.bmp", bottomUp}, std::pair{"plain_down.bmp", topDown}}) {
    const std::string path = Temp(name);
    Write(path, std::vector<char>(bytes.begin(), bytes.end()));
    const TextureImage image = LoadImageFile(path);
    const QImage qt = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(qt.width(), kW) << name;
    ASSERT_EQ(image.width, kW) << name;
    ASSERT_EQ(image.height, kH) << name;
    for (int y = 0; y < kH; ++y) {
      ASSERT_TRUE(std::equal(image.rgba.begin() + long(y * kW * 4), image.rgba.begin() + long((y + 1) * kW * 4),
                             qt.constScanLine(y)))
          << name << " row " << y;
      // And as the picture was given: the first row on top.
      EXPECT_EQ(image.rgba[std::size_t(y * kW * 4)], rgb[std::size_t(y * kW * 3)]) << name;
    }
  }
}

// JPEGs are decoded straight into the texture's memory: the pixels must be those of Qt's own
// decoding converted to RGBA, for colour and grey pictures alike, baseline and progressive,
// at odd sizes (no row or block lines up by chance) and at a texture's.
TEST(ImageLoader, JpegDecodesAsQtDecodesIt) {
  struct Case {
    const char* name;
    QImage::Format format;
    int width, height, quality;
    bool progressive;
  };
  const Case cases[] = {
      {"colour.jpg", QImage::Format_RGB32, 37, 21, 90, false},
      {"grey.jpg", QImage::Format_Grayscale8, 37, 21, 90, false},
      {"progressive.jpg", QImage::Format_RGB32, 45, 19, 90, true},
      {"texture.jpg", QImage::Format_RGB32, 256, 128, 75, false},
  };
  for (const Case& c : cases) {
    QImage picture(c.width, c.height, c.format);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, c.format == QImage::Format_RGB32
                                   ? qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256)
                                   : uint((x * 7 + y * 3) % 256));
    const std::string path = Temp(c.name);
    QImageWriter writer(QString::fromStdString(path), "JPEG");
    writer.setQuality(c.quality);
    writer.setProgressiveScanWrite(c.progressive);
    ASSERT_TRUE(writer.write(picture)) << c.name;
    const TextureImage image = LoadImageFile(path);
    const QImage qt = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(image.width, qt.width()) << c.name;
    ASSERT_EQ(image.height, qt.height()) << c.name;
    ASSERT_EQ(image.rgba.size(), std::size_t(qt.width()) * std::size_t(qt.height()) * 4) << c.name;
    for (int y = 0; y < qt.height(); ++y)
      ASSERT_TRUE(std::equal(image.rgba.begin() + long(y) * qt.width() * 4,
                             image.rgba.begin() + long(y + 1) * qt.width() * 4, qt.constScanLine(y)))
          << c.name << " row " << y;
  }
}

struct BadFile {
  const char* name;
  std::function<void(const std::string&)> make;  // writes the file, or leaves it absent
};

std::vector<BadFile> BadFiles() {
  auto truncated = [](const char* format) {
    return [format](const std::string& path) {
      std::vector<char> bytes = Bytes(SavedPicture(std::string("whole.") + format, format));
      bytes.resize(bytes.size() / 2);
      Write(path, bytes);
    };
  };
  return {
      {"missing.bmp", [](const std::string&) {}},
      {"empty.bmp", [](const std::string& path) { Write(path, {}); }},
      {"truncated.bmp", truncated("BMP")},
      {"truncated.jpg", truncated("JPEG")},
      {"random.jpg",
       [](const std::string& path) {
         std::mt19937 rng(7);
         std::vector<char> bytes(4096);
         for (char& b : bytes) b = char(rng());
         Write(path, bytes);
       }},
      {"enormous.bmp",
       [](const std::string& path) {
         // A valid BMP header declaring 60000 x 60000 at 24 bits, followed by a few pixels.
         std::vector<char> bytes = Bytes(SavedPicture("small.bmp", "BMP"));
         auto put32 = [&](std::size_t at, std::uint32_t v) {
           for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(v >> (8 * i));
         };
         put32(18, 60000);
         put32(22, 60000);
         Write(path, bytes);
       }},
      {"a-folder.bmp", [](const std::string& path) { std::filesystem::create_directories(path); }},
  };
}

TEST(ImageLoader, EveryUnreadableFileIsAnErrorNamingIt) {
  for (const BadFile& bad : BadFiles()) {
    const std::string path = Temp(bad.name);
    std::filesystem::remove_all(path);
    bad.make(path);
    try {
      const TextureImage image = LoadImageFile(path);
      ADD_FAILURE() << bad.name << " loaded as " << image.width << " x " << image.height;
    } catch (const RuntimeError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("cannot read texture file \"" + path + "\": ", 0), 0u) << what;
      EXPECT_GT(what.size(), path.size() + 30) << "no reason given: " << what;
      if (std::string(bad.name) == "enormous.bmp") {
        EXPECT_NE(what.find("too large"), std::string::npos) << what;
      }
    }
    std::filesystem::remove_all(path);
  }
}

}  // namespace
