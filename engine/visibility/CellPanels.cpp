#include "engine/visibility/CellPanels.h"

#include <algorithm>

#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/ViewVolume.h"

namespace {
// A panel whose picture's bounds cover fewer pixels than this is drawn whole.
constexpr double kClipFrom = 256;
}  // namespace

void CellPanels::Reset(const std::vector<PanelGroup>& groups) {
  panelDone_.resize(groups.size());
  panelHit_.resize(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    panelDone_[g].assign(groups[g].panels->size(), 0);
    panelHit_[g].assign(groups[g].panels->size(), -1);
  }
}

void CellPanels::Resize(std::size_t cells) {
  faceParts_.assign(cells * 6, {-1, 0});
  facePartStore_.clear();
}

void CellPanels::ClearMarks() {
  for (auto& done : panelDone_) std::fill(done.begin(), done.end(), 0);
}

void CellPanels::Collect(const Frame& f, std::vector<PanelHit>& out, std::vector<PanelPart>& parts) {
  parts.clear();
  PanelPart clip;
  for (const CellAt& at : f.walk.Visited()) ReadCell(f, at, out, parts, clip);
  SettleParts(f.view, parts, out);
}

void CellPanels::ReadCell(const Frame& f, const CellAt& at, std::vector<PanelHit>& out,
                          std::vector<PanelPart>& parts, PanelPart& clip) {
  const std::size_t cellIndex = f.grid.Index(at);
  const int coneIndex = f.walk.ConeOf(cellIndex);
  const PolygonCone& cone = f.walk.Cone(coneIndex);
  const PolygonCone::Prepared seen = cone.Prepare();  // for every panel on its faces
  const Box3 cell = f.grid.BoxOf(at);
  const CellLayer& layer = f.grid.Layers()[std::size_t(at.layer)];
  // The planes of the cell's faces, low and high, along each axis.
  const std::size_t planeOf[3][2] = {
      {std::size_t(layer.xPlanes[std::size_t(at.ix)]), std::size_t(layer.xPlanes[std::size_t(at.ix) + 1])},
      {std::size_t(at.layer), std::size_t(at.layer) + 1},
      {std::size_t(layer.zPlanes[std::size_t(at.iz)]), std::size_t(layer.zPlanes[std::size_t(at.iz) + 1])}};
  for (int a = 0; a < 3; ++a)
    for (int end = 0; end < 2; ++end) {
      const std::size_t ai = std::size_t(a);
      const PlanePanels& list = f.faces.byPlane[ai][planeOf[ai][end]];
      if (list.panels.empty()) continue;
      const Face face{a, end == 0 ? cell.lo[ai] : cell.hi[ai], list, coneIndex, cone, seen};
      const auto [first, count] = PartsOnFace(cellIndex, 2 * a + end, list, cell, a);
      for (int n = first; n < first + count; ++n)
        ReadPanel(f, face, facePartStore_[std::size_t(n)], out, parts, clip);
    }
}

std::pair<int, int> CellPanels::PartsOnFace(std::size_t cellIndex, int faceIndex,
                                            const PlanePanels& list, const Box3& cell, int a) {
  // The panels on a face stay as they are while the planes do: found once, kept.
  auto& known = faceParts_[cellIndex * 6 + std::size_t(faceIndex)];
  if (known.first >= 0) return known;
  known = {int(facePartStore_.size()), 0};
  const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
  const std::size_t along = list.along == 0 ? u : v;
  const auto [from, to] = list.Along(cell.lo[along], cell.hi[along]);
  for (auto it = from; it != to; ++it) {
    // The part of the panel on this face, shrunk by a hair as panels are elsewhere: one that
    // only touches the face along an edge is not on it.
    const FacePanel& fp = *it;
    const Rect2 part = {std::max(fp.rect.u0, cell.lo[u]), std::min(fp.rect.u1, cell.hi[u]),
                        std::max(fp.rect.v0, cell.lo[v]), std::min(fp.rect.v1, cell.hi[v])};
    if (part.u0 + kShrink >= part.u1 - kShrink || part.v0 + kShrink >= part.v1 - kShrink)
      continue;
    facePartStore_.push_back({fp.group, fp.panel, std::int32_t(it - list.panels.begin()), part});
    ++known.second;
  }
  return known;
}

bool CellPanels::ShowsFromAnyCell(const Frame& f, const FacePanel& fp, PixelBounds& picture) const {
  if (!InFrustum(fp.box, f.view)) return false;
  // The pixel test is cheaper than the moving planes, and leaves out more.
  if (!MayCoverAPixel(fp.box, f.view, &picture)) return false;
  if (f.eyeCell && f.eyeCell->Hides(fp.box, true)) return false;
  // The moving groups hide only what lies within their picture, here with a pixel to spare.
  const PixelBounds& moving = f.movingPicture;
  const bool behindMoving = !f.moving.planes.empty() && picture.x0 >= moving.x0 - 1 &&
                            picture.x1 <= moving.x1 + 1 && picture.y0 >= moving.y0 - 1 &&
                            picture.y1 <= moving.y1 + 1;
  return !(behindMoving && f.shadow.Hidden(fp.box, fp.flat, fp.flat, true, false));
}

void CellPanels::ReadPanel(const Frame& f, const Face& face, const FacePart& on,
                           std::vector<PanelHit>& out, std::vector<PanelPart>& parts,
                           PanelPart& clip) {
  const auto& eye = f.view.eye;
  const int a = face.axis;
  const std::size_t ai = std::size_t(a), u = std::size_t(kU[a]), v = std::size_t(kV[a]);
  const std::uint32_t stamp = f.walk.Stamp();
  std::uint32_t& done = panelDone_[std::size_t(on.group)][std::size_t(on.panel)];
  int& hit = panelHit_[std::size_t(on.group)][std::size_t(on.panel)];
  const bool decided = done == stamp;
  // Hidden, or to be drawn whole: nothing this cell sees can change that.
  if (decided && (hit < 0 || out[std::size_t(hit)].clip < 0)) return;
  const Rect2& part = on.part;
  const bool whole = face.cone.IsAll();
  if (!whole) {
    std::array<double, 3> lo{}, hi{};
    lo[ai] = hi[ai] = face.coord;
    lo[u] = part.u0 + kShrink;
    hi[u] = part.u1 - kShrink;
    lo[v] = part.v0 + kShrink;
    hi[v] = part.v1 - kShrink;
    if (face.seen.Misses(eye, lo, hi)) return;
  }
  auto clipToCone = [&] {
    return f.clipper.Clip(face.cone, face.coneIndex, f.walk.ConeCount(), stamp, a, face.coord,
                          part, f.view, clip);
  };
  const FacePanel& fp = face.list.panels[std::size_t(on.index)];
  if (decided) {  // seen through another cell too: the part that shows grows
    std::int32_t& index = out[std::size_t(hit)].clip;
    if (whole) index = -1;
    else if (clipToCone())
      MergeParts(parts[std::size_t(index)], clip);
    return;
  }
  // Seen from this cell: what is left to hide it does not depend on the cell.
  done = stamp;
  hit = -1;
  PixelBounds picture;
  if (!ShowsFromAnyCell(f, fp, picture)) return;
  const double pixels = (picture.x1 - picture.x0) * (picture.y1 - picture.y0);
  // Cut to what this cell sees of it: worth its cost only where that leaves out more than a
  // few of the rasteriser's blocks.
  const bool cut = !whole && pixels > kClipFrom;
  if (cut) {
    if (!clipToCone()) {
      done = 0;  // not seen from here after all; another cell may see it
      return;
    }
    clip.panelArea = (fp.rect.u1 - fp.rect.u0) * (fp.rect.v1 - fp.rect.v0);
  }
  double d2 = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = eye[k] < fp.box.lo[k] ? fp.box.lo[k] - eye[k]
                                           : (eye[k] > fp.box.hi[k] ? eye[k] - fp.box.hi[k] : 0.0);
    d2 += d * d;
  }
  hit = int(out.size());
  out.push_back({fp.group, fp.panel, d2, cut ? std::int32_t(parts.size()) : -1});
  if (cut) parts.push_back(clip);
}
