#pragma once
#include <cstdint>
#include <vector>

// A picture as read back from the view: RGB bytes and window depths, rows from top to bottom.
struct ViewPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::vector<float> depth;
};

// How a culled picture differs from the one with every panel drawn.
struct PictureDifference {
  int differing = 0;  // pixels of another colour
  int farther = 0;    // pixels whose culled depth lies beyond the full picture's: a surface lost
  int cluster = 0;    // the largest 8-connected group of farther pixels
};

// Four steps of a 24-bit depth buffer.
inline constexpr float kDepthTolerance = 4.0f / 16777215.0f;

// Farther means beyond the full picture's depth by more than `tolerance` (in window depth):
// a panel drawn cut, or stacked walls drawn as one quad, interpolate depths from other corners
// and may land a few steps of the depth buffer away, where nothing is missing. Two surfaces
// that tie in depth (an eye on a slab's edge against a facade) may swap colours; neither is
// farther there.
PictureDifference ComparePictures(const ViewPicture& culled, const ViewPicture& full,
                                  float tolerance = kDepthTolerance);

// The largest group of set cells, 8-connected, in a `width` x `height` mask, row by row.
int LargestCluster(const std::vector<std::uint8_t>& mask, int width, int height);
