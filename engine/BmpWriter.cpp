/*
 * Encodes RGB pixels as a BMP in memory, then hands the finished bytes to the file replacement.
 * Encoding comes first, so an empty view is reported before the disk is touched.
 */
#include "engine/BmpWriter.h"

#include "engine/FileReplacement.h"
#include "engine/ScreenshotError.h"

namespace {
// Low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = std::uint8_t(v);
  out[at + 1] = std::uint8_t(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::uint8_t* rgbTopDown) {
  if (width <= 0 || height <= 0) return {};
  constexpr std::size_t kHeader = 14 + 40;
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t rowBytes = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  const std::size_t imageBytes = rowBytes * std::size_t(height);
  // The zero fill supplies the row padding and the header fields not set below, such as the
  // compression field, where 0 means none.
  std::vector<std::uint8_t> out(kHeader + imageBytes, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, std::uint32_t(out.size()));
  Put32(out, 10, kHeader);
  Put32(out, 14, 40);
  Put32(out, 18, std::uint32_t(width));
  Put32(out, 22, std::uint32_t(height));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, std::uint32_t(imageBytes));
  Put32(out, 38, 2835);  // 72 dpi
  Put32(out, 42, 2835);
  for (int y = 0; y < height; ++y) {
    // File row 0 comes from the last source row. Source rows are packed without padding, so their
    // stride is width * 3 and not rowBytes.
    const std::uint8_t* src = rgbTopDown + std::size_t(height - 1 - y) * std::size_t(width) * 3;
    std::uint8_t* dst = out.data() + kHeader + std::size_t(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      // BMP stores blue first, so red and blue change places.
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  return out;
}

void WriteBmp24(const std::string& path, int width, int height, const std::uint8_t* rgbTopDown) {
  const auto fail = [&](const std::string& reason) {
    throw ScreenshotError("cannot write screenshot \"" + path + "\": " + reason);
  };
  const std::vector<std::uint8_t> bytes = EncodeBmp24(width, height, rgbTopDown);
  if (bytes.empty()) fail("the view is empty");
  // F1 held rewrites the file every frame: whoever reads it meanwhile sees the last picture
  // whole, never half of one, and a failed write leaves the earlier picture as it was.
  try {
    ReplaceFileContents(path, bytes);
  } catch (const FileReplacementError& e) {
    fail(e.what());
  }
}
