#pragma once
#include <string>

struct ChartData;

// Draws the chart into `path`, an SVG or PNG file by its ending. `title` heads the picture.
// On failure `error` says why and the result is false. A build without Qt has no chart: it
// says so there.
bool WriteChart(const ChartData& data, const std::string& title, const std::string& path,
                std::string& error);
