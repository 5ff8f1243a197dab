#include "engine/images/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "engine/RuntimeError.h"

// After <cstdio>: the library's header uses FILE and size_t without including them.
#include <jpeglib.h>

namespace {
[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw RuntimeError("cannot read texture file \"" + path + "\": " + reason);
}

std::uint32_t Le(const QByteArray& b, int at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
  return v;
}

// Qt's BMP and JPEG decoders fill in what a file cut short lacks and report success, so the
// two formats the tower's pictures come in are checked for their whole length first.
std::string Incompleteness(const QString& name, const QByteArray& format) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return "cannot open the file";
  const qint64 size = file.size();
  if (format == "bmp") {
    const QByteArray head = file.read(54);
    if (head.size() < 30) return "the file is cut short";
    const std::uint32_t offset = Le(head, 10, 4);
    const std::uint32_t headerSize = Le(head, 14, 4);
    if (headerSize < 40 || head.size() < 34) return {};  // old headers: left to the decoder
    const double width = std::int32_t(Le(head, 18, 4));
    const double height = std::abs(double(std::int32_t(Le(head, 22, 4))));
    const std::uint32_t bits = Le(head, 28, 2);
    const std::uint32_t compression = Le(head, 30, 4);
    if (compression != 0 && compression != 3) return {};  // run-length coded: no fixed size
    const double rowBytes = std::floor((width * bits + 31) / 32) * 4;
    if (double(size) < double(offset) + rowBytes * height) return "the file is cut short";
  } else if (format == "jpeg" || format == "jpg") {
    // The end-of-image marker closes every complete JPEG; byte stuffing keeps it out of the
    // coded data.
    const qint64 tail = std::min<qint64>(size, 64);
    file.seek(size - tail);
    const QByteArray end = file.read(tail);
    if (!end.contains("\xFF\xD9")) return "the file is cut short";
  }
  return {};
}

// Four bytes in the machine's order.
std::uint32_t Word(const std::uint8_t* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// The plain 24-bit BMP that most of the tower's pictures come as, decoded straight into
// RGBA: at start-up Qt's decoder and its two conversions take several times as long. Anything
// else in the header, or a file too short for its rows, is left to Qt and its checks.
bool DecodePlainBmp(const QByteArray& file, TextureImage& out) {
  if (file.size() < 54 || !file.startsWith("BM")) return false;
  const std::uint32_t offset = Le(file, 10, 4);
  const std::int32_t width = std::int32_t(Le(file, 18, 4));
  const std::int32_t height = std::int32_t(Le(file, 22, 4));
  if (Le(file, 14, 4) != 40 || Le(file, 26, 2) != 1 || Le(file, 28, 2) != 24 ||
      Le(file, 30, 4) != 0 || offset < 54 || width <= 0 || height == 0 || height < -65536 ||
      height > 65536 || width > 65536)
    return false;
  const int rows = std::abs(height);
  const std::size_t rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
  if (double(width) * double(rows) * 4.0 > double(kImageAllocationLimitMB) * 1024.0 * 1024.0 ||
      double(offset) + double(rowBytes) * double(rows) > double(file.size()))
    return false;
  out.width = width;
  out.height = rows;
  out.rgba.resize(std::size_t(width) * std::size_t(rows) * 4);
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.constData()) + offset;
  for (int y = 0; y < rows; ++y) {
    // A positive height stores the rows bottom-up.
    const std::uint8_t* in = data + rowBytes * std::size_t(height > 0 ? rows - 1 - y : y);
    std::uint8_t* px = out.rgba.data() + std::size_t(y) * std::size_t(width) * 4;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Four pixels at a time, as three words in and four out.
      for (; x + 4 <= width; x += 4, in += 12, px += 16) {
        const std::uint32_t w0 = Word(in), w1 = Word(in + 4), w2 = Word(in + 8);
        const std::uint32_t out[4] = {
            ((w0 >> 16) & 0xFFu) | (w0 & 0xFF00u) | ((w0 & 0xFFu) << 16) | 0xFF000000u,
            ((w1 >> 8) & 0xFFu) | ((w1 & 0xFFu) << 8) | ((w0 >> 24) << 16) | 0xFF000000u,
            (w2 & 0xFFu) | ((w1 >> 24) << 8) | (w1 & 0xFF0000u) | 0xFF000000u,
            (w2 >> 24) | ((w2 >> 8) & 0xFF00u) | ((w2 & 0xFF00u) << 8) | 0xFF000000u};
        std::memcpy(px, out, sizeof out);
      }
    }
    for (; x < width; ++x, in += 3, px += 4) {
      px[0] = in[2];
      px[1] = in[1];
      px[2] = in[0];
      px[3] = 255;
    }
  }
  return true;
}

// A colour JPEG decoded by libjpeg straight into RGBA rows, with the settings Qt's decoder uses
// for it (the library's defaults: accurate inverse DCT, smooth upsampling), so the same
// pixels: Qt's handler decodes to RGB rows and converts them, and the texture would then swap
// red and blue once more. Anything else (grey, CMYK, a decoder warning, an error) is left to
// Qt, with nothing decoded here kept.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// Only plain data between setjmp and the jumps to it.
bool DecodeColourJpeg(const std::uint8_t* data, std::size_t size, int width, int height,
                      std::uint8_t* rgba) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegExit;
  errors.manager.output_message = JpegQuiet;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  bool decoded = false;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.num_components == 3 &&
      info.jpeg_color_space == JCS_YCbCr && int(info.image_width) == width &&
      int(info.image_height) == height) {
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = rgba + std::size_t(info.output_scanline) * std::size_t(width) * 4;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    decoded = errors.manager.num_warnings == 0;
  }
  jpeg_destroy_decompress(&info);
  return decoded;
}

std::string SizeText(const QSize& size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height());
}
}  // namespace

TextureImage LoadImageFile(const std::string& path) {
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  if (!info.exists()) Fail(path, "no such file");
  if (!info.isFile()) Fail(path, "not a regular file");
  if (!info.isReadable()) Fail(path, "permission denied");
  if (info.size() == 0) Fail(path, "the file is empty");

  // Qt's BMP decoder turns down a header over the allocation limit with no reason given; the
  // size is read here so that the message says what is wrong.
  {
    QFile file(name);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(26) : QByteArray();
    if (head.size() == 26 && head.startsWith("BM") && Le(head, 14, 4) == 40 &&
        info.size() <= qint64(kImageAllocationLimitMB) * 1024 * 1024) {
      TextureImage plain;
      // The file's pages mapped, not copied: at start-up a copy's fresh pages cost more than
      // reading them.
      if (uchar* mapped = file.map(0, info.size())) {
        const bool decoded = DecodePlainBmp(
            QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(info.size())),
            plain);
        file.unmap(mapped);
        if (decoded) return plain;
      } else {
        file.seek(0);
        if (DecodePlainBmp(file.readAll(), plain)) return plain;
      }
    }
    if (head.size() == 26 && head.startsWith("BM") && Le(head, 14, 4) >= 40) {
      const QSize size(std::int32_t(Le(head, 18, 4)), std::abs(std::int32_t(Le(head, 22, 4))));
      if (double(size.width()) * double(size.height()) * 4.0 >
          double(kImageAllocationLimitMB) * 1024.0 * 1024.0)
        Fail(path, "the picture is too large (" + SizeText(size) + ")");
    }
  }
  QImageReader reader(name);
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(kImageAllocationLimitMB);
  if (!reader.canRead()) Fail(path, "not a picture in a known format");
  // The header's size is checked before any pixel is decoded, so that a file claiming to be
  // enormous fails at once instead of after a long, partial decode.
  const QSize declared = reader.size();
  if (declared.isValid()) {
    if (declared.width() <= 0 || declared.height() <= 0) Fail(path, "the picture has no pixels");
    const double bytes = double(declared.width()) * double(declared.height()) * 4.0;
    if (bytes > double(kImageAllocationLimitMB) * 1024.0 * 1024.0)
      Fail(path, "the picture is too large (" + SizeText(declared) + ")");
  }
  if (const std::string why = Incompleteness(name, reader.format()); !why.empty()) Fail(path, why);
  TextureImage out;
  const bool jpeg =
      declared.isValid() && (reader.format() == "jpeg" || reader.format() == "jpg");
  if (jpeg) {
    out.rgba.resize(std::size_t(declared.width()) * std::size_t(declared.height()) * 4);
    QFile file(name);
    if (uchar* mapped = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr) {
      const bool decoded = DecodeColourJpeg(mapped, std::size_t(file.size()), declared.width(),
                                            declared.height(), out.rgba.data());
      file.unmap(mapped);
      if (decoded) {
        out.width = declared.width();
        out.height = declared.height();
        return out;
      }
    }
  }
  // Qt's JPEG decoder writes into the image it is given when that has the size and format it
  // decodes to, so the pixels land in the texture's own memory. At start-up the fresh pages of
  // a decoder's own image and of a converted copy cost more than the decoding itself.
  QImage image;
  if (jpeg)
    image = QImage(out.rgba.data(), declared.width(), declared.height(), declared.width() * 4,
                   QImage::Format_RGB32);
  if (!reader.read(&image) || image.isNull()) {
    const std::string why = reader.errorString().toStdString();
    Fail(path, why.empty() ? std::string("the picture cannot be decoded") : why);
  }
  if (declared.isValid() && image.size() != declared)
    Fail(path, "the picture is incomplete (" + SizeText(image.size()) + " of " +
                   SizeText(declared) + ")");

  out.width = image.width();
  out.height = image.height();
  if (image.constBits() == out.rgba.data() && image.format() == QImage::Format_RGB32) {
    // 0xffRRGGBB words in the machine's byte order; R, G, B, A bytes wanted.
    std::uint8_t* px = out.rgba.data();
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      std::uint32_t argb;
      std::memcpy(&argb, px + i, 4);
      px[i] = std::uint8_t(argb >> 16);
      px[i + 1] = std::uint8_t(argb >> 8);
      px[i + 2] = std::uint8_t(argb);
      px[i + 3] = 255;
    }
    return out;
  }
  // Any other picture, or a decoder that made an image of its own.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const std::size_t rowBytes = std::size_t(out.width) * 4;
  out.rgba.assign(rowBytes * std::size_t(out.height), 0);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + std::size_t(y) * rowBytes, rgba.constScanLine(y), rowBytes);
  return out;
}
