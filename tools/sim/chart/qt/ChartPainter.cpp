/*
 * Paints the chart in layers onto a painter it is given. PaintChart first fits the time and value
 * ranges to the spans, then lays out three plots that share one time axis. Shading goes down
 * first, then grid and axes, then the curves, so each layer covers the one before it. Curves pass
 * through Lines, which reduces spans to polylines of a few points per pixel column, and DrawLines,
 * which strokes them. Painter state such as font, pen and clip is shared by all steps, so the
 * order of calls matters.
 */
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
// Page margins around the plots. The top one holds the title (baseline at 30) and the legend (at
// 62), the bottom one the frame ticks, the seconds and the axis label, whose baseline is 64 below
// the last plot.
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
    // `high` must differ from `low`, or this divides by zero. In the speed plot, from 440 to 601
    // with values -16 to 16, zero lands at 601 - 5 - 0.5 * 151 = 520.5, the middle.
    constexpr double kPad = 5;
    return area.bottom() - kPad - (v - low) / (high - low) * (area.height() - 2 * kPad);
  }
};

// Frames along the page.
struct TimeAxis {
  double first, last, left, width;
  // The first frame falls on the left edge and the last on the right one. `last` must be greater
  // than `first`, which PaintChart ensures.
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

// Six significant digits without trailing zeros: 0.5 stays "0.5", while 1000000 becomes "1e+06".
QString Number(double v) { return QString::number(v, 'g', 6); }

// The line through one value a frame. Where spans outnumber pixels, each pixel column keeps
// its first, lowest, highest and last value, so that nothing the eye could see is lost.
// The line breaks where frames do not have the value; runs that lie between two breaks
// within one span are drawn as a mark of their own.
std::vector<QPolygonF> Lines(const std::vector<ChartSpan>& spans, const TimeAxis& time,
                             const Plot& plot,
                             const std::function<ChartSeries(const ChartSpan&)>& value) {
  std::vector<QPolygonF> lines;
  QPolygonF line;
  // The pixel column being gathered, with its values in the variables below; -1 means none is
  // pending. Real columns start at the plot's left edge, so they cannot be mistaken for it.
  long column = -1;
  double first = 0, low = 0, high = 0, last = 0, x = 0;
  const auto columnPoints = [&](QPolygonF& to) {
    // One to four points at the same x, leaving out an extreme that equals the first or last
    // value. First 3, low 1, high 3, last 2 gives 3, 1, 2. Entering at the first value and leaving
    // at the last joins the column correctly to its neighbours.
    to << QPointF(x, plot.Y(first));
    if (low != first && low != last) to << QPointF(x, plot.Y(low));
    if (high != first && high != last) to << QPointF(x, plot.Y(high));
    if (last != first) to << QPointF(x, plot.Y(last));
  };
  const auto flush = [&] {
    if (column >= 0) columnPoints(line);
  };
  const auto breakLine = [&] {
    flush();
    // Without this reset, the next value in the same pixel column would be merged with those
    // before the gap.
    column = -1;
    if (line.size() > 0) lines.push_back(line);
    line.clear();
  };
  const auto add = [&](double fx, const ChartRange& v) {
    const long c = std::lround(std::floor(fx));
    if (c != column) {
      flush();
      column = c;
      // The column is drawn at the position of its first span, and spans merged into it later
      // leave `x` and `first` alone.
      x = fx;
      first = v.first;
      low = v.low;
      high = v.high;
      last = v.last;
    } else {
      low = std::min<double>(low, v.low);
      high = std::max<double>(high, v.high);
      last = v.last;
    }
  };
  for (const ChartSpan& span : spans) {
    const ChartSeries v = value(span);
    const double fx = time.X(static_cast<double>(span.first));
    if (v.whole) {
      add(fx, *v.head);
      continue;
    }
    // The head still belongs to the line coming from the previous span, so it is added before the
    // break. A span with no values at all only breaks the line.
    if (v.head) add(fx, *v.head);
    breakLine();
    if (v.middle) {
      QPolygonF mark;
      // Borrows the pending column's variables. That works because breakLine has just written them
      // out and set `column` to -1, so nothing flushes the mark's values into a line.
      x = fx;
      first = v.middle->first;
      low = v.middle->low;
      high = v.middle->high;
      last = v.middle->last;
      columnPoints(mark);
      lines.push_back(mark);
    }
    // The tail stays pending, so it connects to the next span if that one begins with the value.
    if (v.tail) add(fx, *v.tail);
  }
  breakLine();
  return lines;
}

void DrawLines(QPainter& p, const std::vector<QPolygonF>& lines, const QPen& pen) {
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  for (const QPolygonF& line : lines) {
    // A polyline of one point has no segment to stroke, so a lone value is drawn as a point.
    if (line.size() == 1)
      p.drawPoint(line.front());
    else
      p.drawPolyline(line);
  }
}

// Each phase's frames shaded. A span of several phases is shaded as that many parts side by
// side, in a trip's order, each as wide as its frames: in a span narrower than a pixel, only
// their widths show.
void DrawShading(QPainter& p, const ChartData& data, const TimeAxis& time, const Plot& plot) {
  const auto band = [&](ChartPhase phase, double from, double to) {
    if (phase == ChartPhase::Idle) return;
    // Each frame's shade is centred on its position, and `to` is exclusive: frames 10 to 14 come
    // as 10 and 15 and cover 9.5 to 14.5. The half frames beyond either end of the axis are cut
    // off at the plot's edge.
    const double x0 = std::max(time.X(from - 0.5), plot.area.left());
    const double x1 = std::min(time.X(to - 0.5), plot.area.right());
    p.fillRect(QRectF(x0, plot.area.top(), x1 - x0, plot.area.height()), Shade(phase));
  };
  // The part drawn last is held back until the next one of another phase, so that the frames
  // of one phase in a row make one band.
  std::optional<ChartPhase> phase;
  double from = 0, to = 0;
  for (const ChartSpan& span : data.spans) {
    double at = static_cast<double>(span.first);
    for (ChartPhase next : {ChartPhase::Run, ChartPhase::Braking, ChartPhase::Leveling, ChartPhase::Idle}) {
      const std::int64_t count = span.phaseFrames[static_cast<std::size_t>(next)];
      if (count == 0) continue;
      // An empty `phase` compares unequal to every value, so the first phase found opens a band. A
      // span from frame 100 with 3 run and 1 braking frames gives run 100 to 103 and braking 103
      // to 104.
      if (phase != next) {
        if (phase) band(*phase, from, to);
        phase = next;
        from = at;
      }
      at += static_cast<double>(count);
      to = at;
    }
  }
  // The last band has no successor to trigger its drawing.
  if (phase) band(*phase, from, to);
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
    // drawText takes the baseline, so half the ascent is added to centre the number on its grid
    // line. Subtracting its width makes the numbers end 8 pixels left of the plot.
    p.drawText(QPointF(plot.area.left() - 8 - metrics.horizontalAdvance(text), plot.Y(t) + metrics.ascent() / 2 - 1), text);
  }
  p.save();
  // After the quarter turn the text's x runs up the page, so starting at minus half its width
  // centres the label on the plot. The restore undoes the turn for what is drawn next.
  p.translate(18, plot.area.center().y());
  p.rotate(-90);
  p.drawText(QPointF(-metrics.horizontalAdvance(label) / 2, 0), label);
  p.restore();
}

void DrawLegend(QPainter& p, double y) {
  const QFontMetricsF metrics(p.font());
  // Both helpers below draw at `x` and move it past their entry, so the entries appear in the
  // order of the calls.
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

  const auto& spans = data.spans;
  const double first = spans.empty() ? 0 : static_cast<double>(spans.front().first);
  // At least one frame wide, so that TimeAxis does not divide by zero for a single frame or an
  // empty chart.
  const double last = spans.empty() ? 1 : std::max(first + 1, static_cast<double>(spans.back().last));
  const double width = kChartWidth - kLeft - kRight;
  const TimeAxis time{first, last, kLeft, width};

  // Height zero and floor index -1, the lobby, are in range whatever the run did.
  double hLow = 0, hHigh = 0, fLow = -1, fHigh = -1;
  for (const ChartSpan& span : spans) {
    // A whole series keeps its values in `head`, so these optionals cover unbroken and broken
    // series alike.
    for (const std::optional<ChartRange>& range :
         {std::optional<ChartRange>(span.height), span.target.head, span.target.middle,
          span.target.tail, span.brakingReference.head, span.brakingReference.middle,
          span.brakingReference.tail}) {
      if (!range) continue;
      hLow = std::min<double>(hLow, range->low);
      hHigh = std::max<double>(hHigh, range->high);
    }
    fLow = std::min<double>(fLow, span.floor.low);
    fHigh = std::max<double>(fHigh, span.floor.high);
  }
  WidenToTicks(hLow, hHigh, 6);
  WidenToTicks(fLow, fHigh, 4);

  // 860 - 96 - 76 - 44 leaves 644 pixels: 322 for the height and 161 for each of the other two.
  const double plotsHeight = kChartHeight - kTop - kBottom - 2 * kGap;
  const double top = kTop, heightH = plotsHeight * 0.5, otherH = plotsHeight * 0.25;
  const Plot height{QRectF(kLeft, top, width, heightH), hLow, hHigh};
  // This scale is fixed rather than fitted to the data; the clip below cuts off any part of the
  // curve outside it.
  const Plot speed{QRectF(kLeft, top + heightH + kGap, width, otherH), -16, 16};
  const Plot floor{QRectF(kLeft, top + heightH + otherH + 2 * kGap, width, otherH), fLow, fHigh};

  // Title and legend.
  QFont bold = font;
  bold.setPixelSize(17);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(Qt::black);
  // Both end frames count, hence the + 1: frames 1 to 600 last 10.0 s.
  const double seconds = (last - first + 1) / kFramesPerSecond;
  // The arg calls apply to the literal alone, so a "%1" within the title is left as it is.
  p.drawText(QPointF(kLeft, 30), title + QStringLiteral(": ") + QString::number(data.frames) +
                                     QStringLiteral(" frames, %1 s at 60 frames a second, %2 trip%3")
                                         .arg(seconds, 0, 'f', 1)
                                         .arg(data.tripCount)
                                         .arg(data.tripCount == 1 ? "" : "s"));
  p.setFont(font);
  DrawLegend(p, 62);

  const std::vector<double> frameTicks = NiceTicks(first, last, 10);
  for (const Plot* plot : {&height, &speed, &floor}) DrawShading(p, data, time, *plot);
  DrawValueAxis(p, height, NiceTicks(hLow, hHigh, 6), QStringLiteral("height (units; 25 a storey)"), frameTicks, time);
  DrawValueAxis(p, speed, {-15, -10, -5, 0, 5, 10, 15}, QStringLiteral("speed value"), frameTicks, time);
  DrawValueAxis(p, floor, NiceTicks(fLow, fHigh, 4), QStringLiteral("floor index"), frameTicks, time);

  p.save();
  // Keeps the curves inside their plot until the restore. The car's height comes last, so it stays
  // visible where it meets the target or the braking reference.
  p.setClipRect(height.area);
  DrawLines(p, Lines(spans, time, height, [](const ChartSpan& s) { return s.target; }),
            QPen(kTargetLine, 1.5, Qt::DashLine));
  DrawLines(p, Lines(spans, time, height, [](const ChartSpan& s) { return s.brakingReference; }),
            QPen(kBrakingLine, 1.5, Qt::DotLine));
  // Every frame has a height, so it is wrapped as a whole series to go through Lines like the
  // others.
  DrawLines(p, Lines(spans, time, height, [](const ChartSpan& s) { return ChartSeries{true, s.height, {}, {}}; }),
            QPen(kHeightLine, 2));
  p.restore();

  p.save();
  p.setClipRect(speed.area);
  p.setPen(QPen(Qt::gray, 1));
  p.drawLine(QPointF(speed.area.left(), speed.Y(0)), QPointF(speed.area.right(), speed.Y(0)));
  DrawLines(p, Lines(spans, time, speed, [](const ChartSpan& s) { return ChartSeries{true, s.speed, {}, {}}; }),
            QPen(kSpeedLine, 2));
  p.restore();

  p.save();
  p.setClipRect(floor.area);
  DrawLines(p, Lines(spans, time, floor, [](const ChartSpan& s) { return ChartSeries{true, s.floor, {}, {}}; }),
            QPen(kFloorLine, 2));
  p.restore();

  // Trips named where they start, when there is room for the names.
  if (data.tripCount <= 12) {
    p.setPen(Qt::black);
    for (const ChartTrip& trip : data.trips) {
      // The trip keeps a height, so the index is worked back from it and rounded to a whole number
      // for the comparisons.
      const int index = static_cast<int>(std::lround(FloorIndexExact(trip.target)));
      // The slider's highest position requests the roof level, its floor index the same.
      const QString where = index == -1 ? QStringLiteral("to the lobby")
                            : index == kHighestSliderPosition
                                ? QStringLiteral("to the roof level")
                                : QStringLiteral("to storey %1").arg(index);
      const QString text = where + (trip.arrived ? QString() : QStringLiteral(" (not arrived)"));
      p.drawText(QPointF(time.X(static_cast<double>(trip.first)) + 4, height.area.top() + 16), text);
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
  // Ticks are chosen in seconds to be round there, then placed by frame: 2 s stands at frame 120.
  // They need not line up with the frame ticks.
  const std::vector<double> secondTicks =
      NiceTicks(first / kFramesPerSecond, last / kFramesPerSecond, 10);
  p.setPen(QColor(90, 90, 90));
  for (double s : secondTicks) {
    const double x = time.X(s * kFramesPerSecond);
    // Skips ticks beyond the plots' ends; the half pixel keeps one that rounding has pushed just
    // past an end.
    if (x < kLeft - 0.5 || x > kLeft + width + 0.5) continue;
    const QString text = Number(s) + QStringLiteral(" s");
    p.drawLine(QPointF(x, axisY + 24), QPointF(x, axisY + 28));
    p.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2, axisY + 42), text);
  }
  p.setPen(Qt::black);
  const QString axisLabel = QStringLiteral("frame (above) and seconds at 60 frames a second (below)");
  p.drawText(QPointF(kLeft + width / 2 - metrics.horizontalAdvance(axisLabel) / 2, axisY + 64), axisLabel);
}
