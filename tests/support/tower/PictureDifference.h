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

// Farther means that the eye's distance to what the pixel shows grows by more than
// `tolerance`, a fraction: with a perspective depth buffer that distance is nearly inversely
// proportional to 1 - depth, so it is 1 - depth that shrinks by that fraction. A panel drawn cut,
// or stacked walls drawn as one quad, interpolate depths from other corners and land up to a
// few hundredths of a per cent away where nothing is missing, most on long thin slivers seen
// edge-on; a lost surface shows what lies behind it, at least half a unit away (a ceiling and
// the slab above it). Two surfaces that tie in depth (an eye on a slab's edge against a facade)
// may swap colours; neither is farther there.
PictureDifference ComparePictures(const ViewPicture& culled, const ViewPicture& full,
                                  float tolerance = 1e-3f);

// The largest group of set cells, 8-connected, in a `width` x `height` mask, row by row.
int LargestCluster(const std::vector<std::uint8_t>& mask, int width, int height);
