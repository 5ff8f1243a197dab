#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/PanelHit.h"
#include "engine/visibility/ViewMath.h"

// Occluder fusion on a coarse picture of the frame: a panel may lie wholly behind several
// nearer ones together (a setback's roof and the facade that rises from it, the storeys of a
// shaft's wall) where no single occluder plane hides it. The panels found to show are laid,
// nearest first, into tiles of 8 x 8 pixels that record which pixel centres they cover and
// how far the farthest of them can lie there (masked occlusion culling); a panel whose
// picture falls only on covered centres, all of them nearer than it comes there, is left out.
//
// Everything errs one way: a centre counts as covered only well inside a panel's picture
// (on an edge that another laid panel shares, the rasteriser's own rule leaves no gap), a
// tile's depth is the farthest any panel laid in it can reach within it, and a panel to be
// tested is widened by a pixel and taken at its nearest within each tile. So a panel is only
// ever dropped where the rasteriser would have drawn a nearer surface over every pixel it
// could reach.
class OcclusionMap {
 public:
  // Frames that find fewer panels than `fewest` are left as they are, where the eye stands
  // among the cells: a room, a corridor or the car seldom holds a panel wholly behind others,
  // and laying the panels would cost such a frame more than the rare one hidden saves
  // (measured along the benchmark's journeys). Outside, close to a setback, a few panels are
  // all there is, and the ceilings just under its roof are hidden by the roof and the facade
  // only together.
  static constexpr std::size_t kFewestPanels = 20;
  explicit OcclusionMap(std::size_t fewest = kFewestPanels) : fewest_(fewest) {}

  // Drops from `hits` the panels that those among them drawn whole hide; `few`: even when
  // they are fewer than `fewest`.
  void Cull(const ViewSetup& view, const std::vector<PanelGroup>& groups,
            std::vector<PanelHit>& hits, bool few = false);

 private:
  static constexpr int kMostCorners = 6;  // a quad cut by the near plane has at most five

  // Two layers a tile, so that a far panel laid first does not spoil the tile for nearer ones
  // laid later: `full`, a depth within which panels laid so far cover the whole tile; and the
  // panels laid since, the centres they cover and how far they reach.
  struct Tile {
    double full = 1e300;
    std::uint64_t covered = 0;  // bit 8 * row + column: that pixel centre is covered
    double farthest = 0;        // no panel of the layer lies beyond this view depth in the tile
    std::uint64_t outside = 0;  // centres past the view's edge, where nothing is drawn
    bool plane = false;         // one panel covers the tile alone, with 1/w = a sx + b sy + c
    double a = 0, b = 0, c = 0;
  };
  // A panel's picture: its corners in pixels, with their view depths. A panel the near plane
  // cuts is cut a hair beyond it: laid, it covers less than the rasteriser draws of it;
  // tested, what it loses lies within the pixel it is widened by.
  struct Picture {
    std::array<std::array<double, 2>, kMostCorners> corners{};
    std::array<double, kMostCorners> depth{};
    int count = 0;
    double nearest = 0, farthest = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // 1 / depth is affine across a plane's picture: 1/w = a sx + b sy + c.
    double a = 0, b = 0, c = 0;
    bool affine = false;
    bool seen = false;        // some of it lies beyond the near plane
    std::uint8_t shared = 0;  // bit i: the panel's edge from corner i on is another's too
    int axis = -1;            // the axis its plane lies across, with its place on it; -1: aslant
    double across = 0;
  };
  // An edge of a panel that may be laid, by its ends in the world, the lesser first.
  struct Edge {
    std::array<double, 6> ends;
    std::uint32_t picture;
    std::uint8_t index;  // the panel's own edge, from corner `index` on
  };

  void Reset(const ViewSetup& view);
  // The panel's picture; false where nothing of it lies beyond the near plane.
  bool Project(const PanelGroup& group, const PanelRecord& panel, const ViewSetup& view,
               Picture& p, std::array<std::array<double, 3>, 4>& world,
               std::array<std::int8_t, kMostCorners>& edgeOf) const;
  void MarkSharedEdges();
  void Lay(const Picture& p, const ViewSetup& view);
  void Summarise();
  bool Hidden(const Picture& p) const;
  bool TileHides(const Tile& tile, const Picture& p, int tx, int ty, std::uint64_t need) const;
  static void FitDepth(Picture& p);
  static void Add(Tile& tile, std::uint64_t bits, double reach, const Picture& p);

  std::size_t fewest_;
  int tilesX_ = 0, tilesY_ = 0, width_ = 0, height_ = 0;
  std::vector<Tile> tiles_;
  // The farthest `full` of the tiles in each block of 8 x 8 tiles, for the tests to pass a
  // block at once.
  std::vector<double> blocks_;
  int blocksX_ = 0, blocksY_ = 0;
  std::vector<Picture> pictures_;
  std::vector<std::array<std::int8_t, kMostCorners>> edgeOf_;  // a picture edge's panel edge
  std::vector<std::uint32_t> order_;
  std::vector<Edge> edges_;
};
