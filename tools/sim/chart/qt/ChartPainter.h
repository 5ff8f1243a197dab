#pragma once
#include <QString>

class QPainter;
struct ChartData;

// The chart's size in pixels (SVG user units).
inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 860;

// Draws the whole chart onto `painter`, which covers kChartWidth x kChartHeight: three plots
// over one time axis (the car's height with the target and braking reference heights, the
// speed value, the floor index), each trip's phases shaded across all three, and a legend.
void PaintChart(QPainter& painter, const ChartData& data, const QString& title);
