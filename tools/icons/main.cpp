// Renders the program's SVG icon to square PNG pictures of the sizes asked for, one file a size,
// each written under a temporary name and then renamed, so that a file at its final name is
// whole.
// usage: ascentor-icons ICON.svg OUTPUT_FOLDER SIZE...   (writes OUTPUT_FOLDER/SIZE.png)
#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ascentor-icons ICON.svg OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  // The offscreen platform: no display is needed to draw into an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "ascentor-icons: %s: not an SVG picture that can be drawn\n", argv[1]);
    return 1;
  }
  const QDir folder(QString::fromLocal8Bit(argv[2]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "ascentor-icons: %s: cannot make the folder\n", argv[2]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    bool number = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
    if (!number || size < 1 || size > 4096) {
      std::fprintf(stderr, "ascentor-icons: %s: not a size from 1 to 4096\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(size));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
      std::fprintf(stderr, "ascentor-icons: %s: cannot be written: %s\n",
                   qPrintable(path), qPrintable(file.errorString()));
      return 1;
    }
  }
  return 0;
}
