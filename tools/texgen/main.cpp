// ascentor-texgen FOLDER: writes the ten texture pictures the program loads into FOLDER.
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <cstdio>
#include <string>

#include "building/Textures.h"
#include "tools/texgen/Generators.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ascentor-texgen FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "ascentor-texgen: cannot create the folder %s\n", argv[1]);
    return 1;
  }
  // Without the JPEG plugin the two .jpg pictures cannot be written at all.
  if (!QImageWriter::supportedImageFormats().contains("jpeg")) {
    std::fprintf(stderr, "ascentor-texgen: Qt has no JPEG image writer (plugin missing)\n");
    return 1;
  }
  for (const TextureFile& texture : kTextureTable) {
    const std::string file(texture.file);
    const QImage image = GenerateTexture(file);
    if (image.isNull()) {
      std::fprintf(stderr, "ascentor-texgen: no picture is made for %s\n", file.c_str());
      return 1;
    }
    const bool jpeg = file.ends_with(".jpg");
    const QString path = QDir(folder).filePath(QString::fromStdString(file));
    QImageWriter writer(path, jpeg ? "jpeg" : "bmp");
    if (jpeg) writer.setQuality(92);
    // 24-bit pictures: the BMP writer would otherwise keep the unused alpha byte.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
      std::fprintf(stderr, "ascentor-texgen: cannot write %s: %s\n", path.toLocal8Bit().constData(),
                   writer.errorString().toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
