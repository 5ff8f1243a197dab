/*
 * Measures how a culled picture departs from the full one. ComparePictures checks the sizes, then
 * in one pass counts colour differences and marks farther pixels in a mask. LargestCluster reduces
 * that mask to its biggest connected patch, which tells scattered pixels from a solid hole.
 */
#include "tests/support/tower/PictureDifference.h"

#include <algorithm>
#include <stdexcept>

int LargestCluster(const std::vector<std::uint8_t>& mask, int width, int height) {
  std::vector<std::uint8_t> seen(mask.size(), 0);
  std::vector<int> stack;
  int largest = 0;
  for (int start = 0; start < width * height; ++start) {
    if (!mask[std::size_t(start)] || seen[std::size_t(start)]) continue;
    int size = 0;
    stack.push_back(start);
    // Marked when pushed, not when popped; otherwise several neighbours could push the same cell
    // and it would be counted more than once.
    seen[std::size_t(start)] = 1;
    while (!stack.empty()) {  // a flood fill
      const int at = stack.back();
      stack.pop_back();
      ++size;
      const int x = at % width, y = at / width;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // Tested on x and y, since a bare index would run on from one row's end into the next
          // row.
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t n = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
          if (mask[n] && !seen[n]) {
            seen[n] = 1;
            stack.push_back(int(n));
          }
        }
    }
    largest = std::max(largest, size);
  }
  return largest;
}

PictureDifference ComparePictures(const ViewPicture& culled, const ViewPicture& full,
                                  float tolerance) {
  const std::size_t pixels = std::size_t(full.width) * std::size_t(full.height);
  if (culled.width != full.width || culled.height != full.height ||
      culled.rgb.size() != pixels * 3 || full.rgb.size() != pixels * 3 ||
      culled.depth.size() != pixels || full.depth.size() != pixels)
    throw std::invalid_argument("the pictures to compare differ in size");
  PictureDifference d;
  std::vector<std::uint8_t> farther(pixels, 0);
  for (std::size_t i = 0; i < pixels; ++i) {
    if (!std::equal(culled.rgb.begin() + long(i * 3), culled.rgb.begin() + long(i * 3 + 3),
                    full.rgb.begin() + long(i * 3)))
      ++d.differing;
    // With a full depth of 0.9 and a tolerance of 0.001 the limit is 0.0999: a culled depth of
    // 0.9002 leaves 0.0998 and counts, 0.90005 leaves 0.09995 and does not.
    if (1.0f - culled.depth[i] < (1.0f - full.depth[i]) * (1.0f - tolerance)) {
      farther[i] = 1;
      ++d.farther;
    }
  }
  d.cluster = d.farther ? LargestCluster(farther, full.width, full.height) : 0;
  return d;
}
