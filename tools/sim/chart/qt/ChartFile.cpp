// The chart into a file: Qt's SVG generator for .svg, an image for .png.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <memory>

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

bool EndsWith(const QString& path, const char* suffix) {
  return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}
}  // namespace

bool WriteChart(const ChartData& data, const std::string& title, const std::string& path,
                std::string& error) {
  EnsureApplication();
  const QString file = QString::fromStdString(path);
  const QString heading = QString::fromStdString(title);
  if (EndsWith(file, ".svg")) {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(kChartWidth, kChartHeight));
    svg.setViewBox(QRect(0, 0, kChartWidth, kChartHeight));
    svg.setTitle(heading);
    svg.setDescription(QStringLiteral("The car's height, speed value and floor index over time"));
    QPainter painter;
    if (!painter.begin(&svg)) {
      error = "cannot write \"" + path + "\"";
      return false;
    }
    PaintChart(painter, data, heading);
    if (!painter.end()) {
      error = "cannot write \"" + path + "\"";
      return false;
    }
    // The generator reports no failed write: the file must be there and not empty.
    QFile written(file);
    if (!written.exists() || written.size() == 0) {
      error = "cannot write \"" + path + "\"";
      return false;
    }
    return true;
  }
  QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintChart(painter, data, heading);
  }
  if (!image.save(file, "PNG")) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}
