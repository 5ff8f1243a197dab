#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/gl/ViewMath.h"

// A CPU picture of where the nearest opaque panels cover the view, against which other panels
// are tested before they are handed to the rasteriser. Coverage is kept per pixel, as the
// union of the occluders' spans at the pixel centres, so that two panels meeting along an
// edge leave no crack between them; it is then shrunk by one pixel, so that rounding at an
// occluder's outline can never make a pixel count as covered that the rasteriser leaves open.
// Depth is kept per 8 x 8 cell: the farthest that any occluder reaches in it among those that
// covered pixels of it no earlier occluder had (occluders come nearest first), or the nearest reach of a single occluder that covers the whole cell with a pixel to
// spare. A panel is hidden when every cell its screen bounds touch is wholly covered, at a depth
// nearer than the panel comes within that cell by more than the depth buffer can tell apart.
// Clipping by the near and far planes is done as the rasteriser does it.
class OcclusionBuffer {
 public:
  using Quad = std::array<std::array<double, 3>, 4>;  // world corners, in order round the edge

  // Screen areas in pixels below which a panel is not drawn into the buffer, or not tested.
  static constexpr double kMinOccluderArea = 4096;
  static constexpr double kMinTestArea = 2048;

  void Begin(const ViewSetup& view);
  void AddOccluder(const Quad& quad);
  // After the occluders, before the first test.
  void Finish();
  bool Hidden(const Quad& quad) const;

 private:
  struct Projected {
    int count = 0;
    std::array<std::array<double, 3>, 8> v{};  // screen x, y (pixels), view depth
  };
  bool Project(const Quad& quad, Projected& out) const;
  static bool FitInverseDepth(const Projected& poly, double& ga, double& gb, double& gc);

  static constexpr int kCell = 8;    // pixels a side: one byte of a row's word each
  static constexpr int kBlock = 8;   // cells a side
  const ViewSetup* view_ = nullptr;
  int width_ = 0, height_ = 0, words_ = 0;
  int cols_ = 0, rows_ = 0, blockCols_ = 0, blockRows_ = 0;
  std::vector<std::uint64_t> bits_, eroded_;  // per pixel row, `words_` words
  std::vector<double> partialDepth_;  // per cell: farthest reach of the occluders that cover it
  std::vector<unsigned> stamp_;
  unsigned stampNow_ = 0;
  std::vector<std::size_t> touched_;
  std::vector<double> fullDepth_;     // per cell: nearest reach of one occluder covering it
  std::vector<double> cellDepth_;     // what the cell vouches for; +inf: nothing
  std::vector<char> cellFull_;
  std::vector<double> blockDepth_;  // per block: farthest cell depth, +inf unless all full
  std::vector<int> spanLo_, spanHi_;  // scratch: per pixel row of one occluder
};
