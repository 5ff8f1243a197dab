#include "engine/visibility/CellPanels.h"

#include <algorithm>

#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/ViewVolume.h"

namespace {
// A panel whose picture's bounds cover fewer pixels than this is drawn whole.
constexpr double kClipFrom = 256;

// The square of the distance from the eye to the box, for the front-to-back order.
double BoxDistance(const std::array<double, 3>& eye, const Box3& box) {
  double d2 = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = eye[k] < box.lo[k] ? box.lo[k] - eye[k]
                                        : (eye[k] > box.hi[k] ? eye[k] - box.hi[k] : 0.0);
    d2 += d * d;
  }
  return d2;
}

double PartDistance(const std::array<double, 3>& eye, const PanelPart& part) {
  return BoxDistance(eye, PartBounds(part));
}
}  // namespace

void CellPanels::Reset(const std::vector<PanelGroup>& groups) {
  panelDone_.resize(groups.size());
  panelHit_.resize(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    panelDone_[g].assign(groups[g].panels->size(), 0);
    panelHit_[g].assign(groups[g].panels->size(), -1);
  }
  wholeIn_.assign(groups.size(), {});
  for (std::size_t g = 0; g < groups.size(); ++g) wholeIn_[g].assign(groups[g].panels->size(), 0u);
  settled_ = 0;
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
  nextPart_.assign(out.size(), -1);
  const std::size_t from = out.size();
  PanelPart clip;
  for (const CellAt& at : f.walk.Visited()) ReadCell(f, at, out, parts, clip);
  JoinParts(f.view, from, out, parts);
  SettleParts(f.view, parts, out);
  // A panel one of whose parts became all of it is drawn whole, once.
  if (++settled_ == 0) {
    for (auto& marks : wholeIn_) std::fill(marks.begin(), marks.end(), 0u);
    settled_ = 1;
  }
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i].clip < 0) wholeIn_[std::size_t(out[i].group)][std::size_t(out[i].panel)] = settled_;
  std::size_t kept = from;
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i].clip < 0 || wholeIn_[std::size_t(out[i].group)][std::size_t(out[i].panel)] != settled_)
      out[kept++] = out[i];
  out.resize(kept);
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
  if (!face.cone.IsAll()) {
    std::array<double, 3> lo{}, hi{};
    lo[ai] = hi[ai] = face.coord;
    lo[u] = part.u0 + kShrink;
    hi[u] = part.u1 - kShrink;
    lo[v] = part.v0 + kShrink;
    hi[v] = part.v1 - kShrink;
    if (face.seen.Misses(eye, lo, hi)) return;
  }
  const FacePanel& fp = face.list.panels[std::size_t(on.index)];
  // What this cell can see of the panel: the part on its face, within its cone and the view,
  // and, riding in a moving group, within the sight lines through the eye's cell's openings.
  // A sight line that meets the panel there crosses this cell last, so the parts read from
  // the cells the walk reached hold all of the panel that can show.
  auto cut = [&] {
    if (!f.clipper.Clip(face.cone, face.coneIndex, f.walk.ConeCount(), stamp, a, face.coord,
                        part, f.view, clip))
      return false;
    clip.panelArea = (fp.rect.u1 - fp.rect.u0) * (fp.rect.v1 - fp.rect.v0);
    return !f.eyeCell || f.eyeCell->CutToOpenings(fp.box, f.view, clip);
  };
  if (decided) {  // seen through another cell too
    if (cut()) AddPart(f.view, hit, clip, out, parts);
    return;
  }
  // Seen from this cell: what is left to hide it does not depend on the cell.
  done = stamp;
  hit = -1;
  PixelBounds picture;
  if (!ShowsFromAnyCell(f, fp, picture)) return;
  const double pixels = (picture.x1 - picture.x0) * (picture.y1 - picture.y0);
  // Cut to what the cells see of it: worth its cost only where that leaves out more than a
  // few of the rasteriser's blocks.
  const bool cutting = pixels > kClipFrom;
  if (cutting && !cut()) {
    done = 0;  // not seen from here after all; another cell may see it
    return;
  }
  hit = int(out.size());
  out.push_back({fp.group, fp.panel, cutting ? PartDistance(eye, clip) : BoxDistance(eye, fp.box),
                 cutting ? std::int32_t(parts.size()) : -1});
  nextPart_.resize(out.size(), -1);
  nextPart_[std::size_t(hit)] = -1;
  if (cutting) parts.push_back(clip);
}

namespace {
// Parts of one panel seen from neighbouring cells mostly join into one convex part with
// little to spare (a floor's cells in a row); others, round a corner that hides what lies
// between them, stay apart, each drawn on its own.
constexpr double kTight = 1.1;
constexpr int kMostParts = 8;

bool JoinsTightly(const PanelPart& into, const PanelPart& add, PanelPart& joined) {
  joined = into;
  MergeParts(joined, add);
  return PartArea(joined) <= kTight * (PartArea(into) + PartArea(add));
}
}  // namespace

void CellPanels::JoinParts(const ViewSetup& view, std::size_t from, std::vector<PanelHit>& out,
                           std::vector<PanelPart>& parts) {
  // The parts were joined as the cells came, one at a time: two parts that grew apart may
  // join now that each holds all it will (a wall's parts from the layers over one another).
  std::array<int, kMostParts> chain{};
  PanelPart joined;
  bool dropped = false;
  for (std::size_t i = from; i < out.size(); ++i) {
    const PanelHit& head = out[i];
    if (head.group < 0 || head.clip < 0 || nextPart_[i] < 0 ||
        panelHit_[std::size_t(head.group)][std::size_t(head.panel)] != int(i))
      continue;
    int n = 0;
    for (int h = int(i); h >= 0 && n < kMostParts; h = nextPart_[std::size_t(h)]) chain[std::size_t(n++)] = h;
    for (bool again = true; again;) {
      again = false;
      for (int a = 0; a < n && !again; ++a)
        for (int b = a + 1; b < n && !again; ++b) {
          PanelHit& ha = out[std::size_t(chain[std::size_t(a)])];
          PanelHit& hb = out[std::size_t(chain[std::size_t(b)])];
          if (!JoinsTightly(parts[std::size_t(ha.clip)], parts[std::size_t(hb.clip)], joined)) continue;
          parts[std::size_t(ha.clip)] = joined;
          ha.distance = PartDistance(view.eye, joined);
          hb.group = -1;  // joined to the other
          chain[std::size_t(b)] = chain[std::size_t(--n)];
          dropped = again = true;
        }
    }
  }
  if (!dropped) return;
  std::size_t kept = from;
  for (std::size_t i = from; i < out.size(); ++i)
    if (out[i].group >= 0) out[kept++] = out[i];
  out.resize(kept);
}

void CellPanels::AddPart(const ViewSetup& view, int first, const PanelPart& add,
                         std::vector<PanelHit>& out, std::vector<PanelPart>& parts) {
  int count = 0, last = first;
  PanelPart joined;
  for (int h = first; h >= 0; h = nextPart_[std::size_t(h)]) {
    PanelPart& into = parts[std::size_t(out[std::size_t(h)].clip)];
    if (JoinsTightly(into, add, joined)) {
      into = joined;
      out[std::size_t(h)].distance = PartDistance(view.eye, into);
      return;
    }
    ++count;
    last = h;
  }
  if (count >= kMostParts) {  // enough: the first grows to hold it
    PanelPart& into = parts[std::size_t(out[std::size_t(first)].clip)];
    MergeParts(into, add);
    out[std::size_t(first)].distance = PartDistance(view.eye, into);
    return;
  }
  PanelHit hit = out[std::size_t(first)];
  hit.clip = std::int32_t(parts.size());
  hit.distance = PartDistance(view.eye, add);
  parts.push_back(add);
  nextPart_[std::size_t(last)] = int(out.size());
  out.push_back(hit);
  nextPart_.push_back(-1);
}
