#include "tools/sim/chart/qt/ChartPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "elevator/FloorArithmetic.h"
#include "panel/FloorRequest.h"
#include "tools/sim/chart/ChartData.h"
#include "tools/sim/chart/qt/ChartAxes.h"

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr double kLeft = 96, kRight = 28, kTop = 96, kBottom = 76, kGap = 22;

const QColor kRunShade(214, 238, 214), kBrakingShade(248, 221, 190), kLevelingShade(212, 226, 247);
const QColor kHeightLine(31, 78, 156), kTargetLine(192, 57, 43), kBrakingLine(125, 60, 152);
const QColor kSpeedLine(30, 132, 73), kFloorLine(70, 70, 70), kGrid(226, 226, 226);

// One plot: its place on the page and the range of its values.
struct Plot {
  QRectF area;
  double low, high;
  // A few pixels inside the frame, so that a line along the lowest or highest value shows.
  double Y(double v) const {
    constexpr double kPad = 5;
    return area.bottom() - kPad - (v - low) / (high - low) * (area.height() - 2 * kPad);
  }
};

// Frames along the page.
struct TimeAxis {
  double first, last, left, width;
  double X(double frame) const { return left + (frame - first) / (last - first) * width; }
};

QColor Shade(ChartPhase phase) {
  switch (phase) {
    case ChartPhase::Run: return kRunShade;
    case ChartPhase::Braking: return kBrakingShade;
    case ChartPhase::Leveling: return kLevelingShade;
    case ChartPhase::Idle: break;
  }
  return Qt::white;
}

QString Number(double v) { return QString::number(v, 'g', 6); }

// The line through one value a frame. Where frames outnumber pixels, each pixel column keeps
// its first, lowest, highest and last value, so that nothing the eye could see is lost.
// `value` returns nothing where the line is broken.
std::vector<QPolygonF> Lines(const std::vector<ChartFrame>& frames, const TimeAxis& time,
                             const Plot& plot,
                             const std::function<std::optional<double>(const ChartFrame&)>& value) {
  std::vector<QPolygonF> lines;
  QPolygonF line;
  long column = -1;
  double first = 0, low = 0, high = 0, last = 0, x = 0;
  const auto flush = [&] {
    if (column < 0) return;
    line << QPointF(x, plot.Y(first));
    if (low != first && low != last) line << QPointF(x, plot.Y(low));
    if (high != first && high != last) line << QPointF(x, plot.Y(high));
    if (last != first) line << QPointF(x, plot.Y(last));
  };
  for (const ChartFrame& f : frames) {
    const std::optional<double> v = value(f);
    if (!v) {
      flush();
      column = -1;
      if (line.size() > 0) lines.push_back(line);
      line.clear();
      continue;
    }
    const double fx = time.X(static_cast<double>(f.frame));
    const long c = std::lround(std::floor(fx));
    if (c != column) {
      flush();
      column = c;
      x = fx;
      first = low = high = last = *v;
    } else {
      low = std::min(low, *v);
      high = std::max(high, *v);
      last = *v;
    }
  }
  flush();
  if (line.size() > 0) lines.push_back(line);
  return lines;
}

void DrawLines(QPainter& p, const std::vector<QPolygonF>& lines, const QPen& pen) {
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  for (const QPolygonF& line : lines) {
    if (line.size() == 1)
      p.drawPoint(line.front());
    else
      p.drawPolyline(line);
  }
}

void DrawShading(QPainter& p, const ChartData& data, const TimeAxis& time, const Plot& plot) {
  const auto& frames = data.frames;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1].phase == frames[i].phase) ++j;
    if (frames[i].phase != ChartPhase::Idle) {
      const double x0 = time.X(static_cast<double>(frames[i].frame) - 0.5);
      const double x1 = time.X(static_cast<double>(frames[j].frame) + 0.5);
      const QRectF band(std::max(x0, plot.area.left()), plot.area.top(),
                        std::min(x1, plot.area.right()) - std::max(x0, plot.area.left()),
                        plot.area.height());
      p.fillRect(band, Shade(frames[i].phase));
    }
    i = j + 1;
  }
}

void DrawValueAxis(QPainter& p, const Plot& plot, const std::vector<double>& ticks,
                   const QString& label, const std::vector<double>& frameTicks,
                   const TimeAxis& time) {
  p.setPen(QPen(kGrid, 1));
  for (double t : ticks) p.drawLine(QPointF(plot.area.left(), plot.Y(t)), QPointF(plot.area.right(), plot.Y(t)));
  for (double t : frameTicks) p.drawLine(QPointF(time.X(t), plot.area.top()), QPointF(time.X(t), plot.area.bottom()));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot.area);
  const QFontMetricsF metrics(p.font());
  for (double t : ticks) {
    const QString text = Number(t);
    p.drawText(QPointF(plot.area.left() - 8 - metrics.horizontalAdvance(text), plot.Y(t) + metrics.ascent() / 2 - 1), text);
  }
  p.save();
  p.translate(18, plot.area.center().y());
  p.rotate(-90);
  p.drawText(QPointF(-metrics.horizontalAdvance(label) / 2, 0), label);
  p.restore();
}

void DrawLegend(QPainter& p, double y) {
  const QFontMetricsF metrics(p.font());
  double x = kLeft;
  const auto swatch = [&](const QColor& colour, const QString& text) {
    p.fillRect(QRectF(x, y - 11, 22, 14), colour);
    p.setPen(QPen(Qt::gray, 0.5));
    p.drawRect(QRectF(x, y - 11, 22, 14));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 28, y), text);
    x += 28 + metrics.horizontalAdvance(text) + 22;
  };
  const auto line = [&](const QPen& pen, const QString& text) {
    p.setPen(pen);
    p.drawLine(QPointF(x, y - 4), QPointF(x + 28, y - 4));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 34, y), text);
    x += 34 + metrics.horizontalAdvance(text) + 22;
  };
  swatch(kRunShade, QStringLiteral("run"));
  swatch(kBrakingShade, QStringLiteral("braking"));
  swatch(kLevelingShade, QStringLiteral("leveling"));
  line(QPen(kHeightLine, 2), QStringLiteral("car height"));
  line(QPen(kTargetLine, 1.5, Qt::DashLine), QStringLiteral("target height"));
  line(QPen(kBrakingLine, 1.5, Qt::DotLine), QStringLiteral("braking reference (Destination)"));
}

}  // namespace

void PaintChart(QPainter& p, const ChartData& data, const QString& title) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), Qt::white);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  p.setFont(font);

  const auto& frames = data.frames;
  const double first = frames.empty() ? 0 : static_cast<double>(frames.front().frame);
  const double last = frames.empty() ? 1 : std::max(first + 1, static_cast<double>(frames.back().frame));
  const double width = kChartWidth - kLeft - kRight;
  const TimeAxis time{first, last, kLeft, width};

  // Which frames belong to a trip, and which are a trip's first: the braking reference is the
  // trip's own only from its first run step on, after that frame's report.
  std::vector<bool> inTrip(frames.size(), false), tripFirst(frames.size(), false);
  for (const ChartTrip& trip : data.trips)
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].frame >= trip.first && frames[i].frame <= trip.last) inTrip[i] = true;
      if (frames[i].frame == trip.first) tripFirst[i] = true;
    }

  double hLow = 0, hHigh = 0, fLow = -1, fHigh = -1;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ChartFrame& f = frames[i];
    hLow = std::min<double>(hLow, f.height);
    hHigh = std::max<double>(hHigh, f.height);
    if (f.target && inTrip[i]) {
      hLow = std::min<double>(hLow, *f.target);
      hHigh = std::max<double>(hHigh, *f.target);
    }
    if (inTrip[i] && !tripFirst[i]) {
      hLow = std::min<double>(hLow, f.brakingReference);
      hHigh = std::max<double>(hHigh, f.brakingReference);
    }
    fLow = std::min<double>(fLow, f.floor);
    fHigh = std::max<double>(fHigh, f.floor);
  }
  WidenToTicks(hLow, hHigh, 6);
  WidenToTicks(fLow, fHigh, 4);

  const double plotsHeight = kChartHeight - kTop - kBottom - 2 * kGap;
  const double top = kTop, heightH = plotsHeight * 0.5, otherH = plotsHeight * 0.25;
  const Plot height{QRectF(kLeft, top, width, heightH), hLow, hHigh};
  const Plot speed{QRectF(kLeft, top + heightH + kGap, width, otherH), -16, 16};
  const Plot floor{QRectF(kLeft, top + heightH + otherH + 2 * kGap, width, otherH), fLow, fHigh};

  // Title and legend.
  QFont bold = font;
  bold.setPixelSize(17);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(Qt::black);
  const double seconds = (last - first + 1) / kFramesPerSecond;
  p.drawText(QPointF(kLeft, 30), title + QStringLiteral(": ") + QString::number(frames.size()) +
                                     QStringLiteral(" frames, %1 s at 60 frames a second, %2 trip%3")
                                         .arg(seconds, 0, 'f', 1)
                                         .arg(data.trips.size())
                                         .arg(data.trips.size() == 1 ? "" : "s"));
  p.setFont(font);
  DrawLegend(p, 62);

  const std::vector<double> frameTicks = NiceTicks(first, last, 10);
  for (const Plot* plot : {&height, &speed, &floor}) DrawShading(p, data, time, *plot);
  DrawValueAxis(p, height, NiceTicks(hLow, hHigh, 6), QStringLiteral("height (units; 25 a storey)"), frameTicks, time);
  DrawValueAxis(p, speed, {-15, -10, -5, 0, 5, 10, 15}, QStringLiteral("speed value"), frameTicks, time);
  DrawValueAxis(p, floor, NiceTicks(fLow, fHigh, 4), QStringLiteral("floor index"), frameTicks, time);

  p.save();
  p.setClipRect(height.area);
  DrawLines(p, Lines(frames, time, height, [&](const ChartFrame& f) -> std::optional<double> {
              const std::size_t i = static_cast<std::size_t>(&f - frames.data());
              if (!inTrip[i] || !f.target) return std::nullopt;
              return *f.target;
            }), QPen(kTargetLine, 1.5, Qt::DashLine));
  DrawLines(p, Lines(frames, time, height, [&](const ChartFrame& f) -> std::optional<double> {
              const std::size_t i = static_cast<std::size_t>(&f - frames.data());
              if (!inTrip[i] || tripFirst[i]) return std::nullopt;
              return f.brakingReference;
            }), QPen(kBrakingLine, 1.5, Qt::DotLine));
  DrawLines(p, Lines(frames, time, height, [](const ChartFrame& f) { return std::optional<double>(f.height); }),
            QPen(kHeightLine, 2));
  p.restore();

  p.save();
  p.setClipRect(speed.area);
  p.setPen(QPen(Qt::gray, 1));
  p.drawLine(QPointF(speed.area.left(), speed.Y(0)), QPointF(speed.area.right(), speed.Y(0)));
  DrawLines(p, Lines(frames, time, speed, [](const ChartFrame& f) { return std::optional<double>(f.speed); }),
            QPen(kSpeedLine, 2));
  p.restore();

  p.save();
  p.setClipRect(floor.area);
  DrawLines(p, Lines(frames, time, floor, [](const ChartFrame& f) { return std::optional<double>(f.floor); }),
            QPen(kFloorLine, 2));
  p.restore();

  // Trips named where they start, when there is room for the names.
  if (data.trips.size() <= 12) {
    p.setPen(Qt::black);
    for (const ChartTrip& trip : data.trips) {
      for (const ChartFrame& f : frames) {
        if (f.frame != trip.first || !f.target) continue;
        const int index = static_cast<int>(std::lround(FloorIndexExact(*f.target)));
        // The slider's highest position requests the roof level, its floor index the same.
        const QString where = index == -1 ? QStringLiteral("to the lobby")
                              : index == kHighestSliderPosition
                                  ? QStringLiteral("to the roof level")
                                  : QStringLiteral("to storey %1").arg(index);
        const QString text = where + (trip.arrived ? QString() : QStringLiteral(" (not arrived)"));
        p.drawText(QPointF(time.X(static_cast<double>(trip.first)) + 4, height.area.top() + 16), text);
      }
    }
  }

  // The time axis: frames, and seconds at the paced rate below them.
  const QFontMetricsF metrics(p.font());
  const double axisY = floor.area.bottom();
  p.setPen(Qt::black);
  for (double t : frameTicks) {
    const QString text = Number(t);
    p.drawLine(QPointF(time.X(t), axisY), QPointF(time.X(t), axisY + 5));
    p.drawText(QPointF(time.X(t) - metrics.horizontalAdvance(text) / 2, axisY + 19), text);
  }
  const std::vector<double> secondTicks =
      NiceTicks(first / kFramesPerSecond, last / kFramesPerSecond, 10);
  p.setPen(QColor(90, 90, 90));
  for (double s : secondTicks) {
    const double x = time.X(s * kFramesPerSecond);
    if (x < kLeft - 0.5 || x > kLeft + width + 0.5) continue;
    const QString text = Number(s) + QStringLiteral(" s");
    p.drawLine(QPointF(x, axisY + 24), QPointF(x, axisY + 28));
    p.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2, axisY + 42), text);
  }
  p.setPen(Qt::black);
  const QString axisLabel = QStringLiteral("frame (above) and seconds at 60 frames a second (below)");
  p.drawText(QPointF(kLeft + width / 2 - metrics.horizontalAdvance(axisLabel) / 2, axisY + 64), axisLabel);
}
