#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 24-bit uncompressed BMP. Pixels come as RGB rows from top to bottom; the file stores them
// bottom-up, as BMP readers expect of a positive height.
std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::uint8_t* rgbTopDown);

// Writes the picture to `path`, replacing any earlier file; a failure is a ScreenshotError
// naming the path and the reason.
void WriteBmp24(const std::string& path, int width, int height, const std::uint8_t* rgbTopDown);
