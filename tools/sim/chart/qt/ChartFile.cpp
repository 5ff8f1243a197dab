// The chart into a file: Qt's SVG generator for .svg, an image for .png.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/QuotedWord.h"
#include "engine/FileReplacement.h"
#include "tools/sim/chart/ChartWriter.h"
#include "tools/sim/chart/qt/ChartPainter.h"

namespace {
// Text needs the font database, which needs an application object; with no display to show
// anything on, the offscreen platform serves.
// Qt's notes on its own set-up (no runtime folder, say) are not the chart's business.
void OnlyErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "ascentor-sim: %s\n", message.toLocal8Bit().constData());
}

void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  qInstallMessageHandler(OnlyErrors);
  static int argc = 3;
  static char name[] = "ascentor-sim", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static std::unique_ptr<QGuiApplication> application(new QGuiApplication(argc, argv));
}

bool EndsWith(const std::string& path, const char* suffix) {
  return QString::fromStdString(path).endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The picture's bytes, drawn in memory.
bool DrawSvg(const ChartData& data, const QString& heading, QByteArray& bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(kChartWidth, kChartHeight));
  svg.setViewBox(QRect(0, 0, kChartWidth, kChartHeight));
  // The generator writes the title and the description as they are given, where it escapes
  // the text it draws: they go in as XML text.
  svg.setTitle(heading.toHtmlEscaped());
  svg.setDescription(QStringLiteral("The car's height, speed value and floor index over time"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  PaintChart(painter, data, heading);
  return painter.end() && !bytes.isEmpty();
}

bool DrawPng(const ChartData& data, const QString& heading, QByteArray& bytes) {
  QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintChart(painter, data, heading);
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") && !bytes.isEmpty();
}
}  // namespace

bool WriteChart(const ChartData& data, const std::string& title, const std::string& path,
                std::string& error) {
  EnsureApplication();
  const QString heading = QString::fromStdString(title);
  const bool svg = EndsWith(path, ".svg");
  QByteArray bytes;
  if (!(svg ? DrawSvg(data, heading, bytes) : DrawPng(data, heading, bytes))) {
    error = std::string("cannot draw the chart as ") + (svg ? "SVG" : "PNG");
    return false;
  }
  // Through a temporary file beside the target, renamed onto it once whole: a failed write
  // leaves nothing at the target. The name's bytes are used as they are.
  try {
    ReplaceFileContents(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (const FileReplacementError& e) {
    error = "cannot write " + QuotedWord(path, kQuotedPathBytes) + ": " + e.what();
    return false;
  }
  return true;
}
