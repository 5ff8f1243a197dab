#include "engine/visibility/Visibility.h"

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneOcclusion.h"
#include "engine/visibility/ViewVolume.h"

namespace {
// Where the cells are not walked, a box that spans less than this (its diagonal over its
// distance) is taken whole once it is in view: what it could hide is too small on the screen
// to be worth the tests.
constexpr double kSmallAngle = 0.12;
}  // namespace

void Visibility::Build(const std::vector<Group>& groups) {
  trees_.clear();
  made_ = {};
  kept_ = {};
  builtPositions_.clear();
  mobile_.assign(groups.size(), false);
  for (const Group& group : groups) {
    builtPositions_.push_back(group.position);
    trees_.push_back(PanelTree::Build(*group.panels));
  }
  lastPositions_ = builtPositions_;
  BuildOccluders(groups);
  scratch_.stack.reserve(256);
}

void Visibility::Update(const std::vector<Group>& groups, bool again) {
  bool changed = false;
  for (std::size_t g = 0; g < groups.size() && g < mobile_.size(); ++g) {
    const auto& at = groups[g].position;
    if (!mobile_[g] && at != builtPositions_[g]) {
      mobile_[g] = true;
      changed = true;
    } else if (mobile_[g] && !again && at == lastPositions_[g]) {
      // At rest for a frame: a still occluder again, where it now stands.
      mobile_[g] = false;
      builtPositions_[g] = at;
      changed = true;
    }
    lastPositions_[g] = at;
  }
  if (changed) BuildOccluders(groups);
}

bool Visibility::ChangesSince(const Occluders& made, std::vector<bool>& started,
                              std::vector<bool>& resting) const {
  if (made.mobile.size() != mobile_.size()) return false;
  started.assign(mobile_.size(), false);
  resting.assign(mobile_.size(), false);
  for (std::size_t g = 0; g < mobile_.size(); ++g) {
    if (!mobile_[g] && !made.mobile[g] && made.at[g] != builtPositions_[g]) return false;
    started[g] = mobile_[g] && !made.mobile[g];
    resting[g] = made.mobile[g] && !mobile_[g];
  }
  return true;
}

bool Visibility::Fit(const Occluders& made) const {
  if (made.mobile != mobile_) return false;
  for (std::size_t g = 0; g < mobile_.size(); ++g)
    if (!mobile_[g] && made.at[g] != builtPositions_[g]) return false;
  return true;
}

void Visibility::BuildOccluders(const std::vector<Group>& groups) {
  // A car's stops and starts alternate between two sets of occluders: the one without it does
  // not change from stop to stop, and is taken up again rather than made anew.
  std::swap(made_, kept_);
  if (!Fit(made_)) {
    // The planes in use until now, with the panels of the groups that have started to move
    // taken out and those of the groups that have come to rest added.
    std::vector<bool> started, resting;
    if (ChangesSince(kept_, started, resting)) {
      made_.still = kept_.still;
      made_.still.Change(groups, kept_.at, started, builtPositions_, resting);
    } else {
      made_.still.Build(groups, builtPositions_, mobile_);
    }
    made_.faces.Build(groups, builtPositions_, mobile_, made_.still);
    made_.grid.Build(made_.still, made_.faces);
    made_.mobile = mobile_;
    made_.at = builtPositions_;
  }
  cellPanels_.Reset(groups);
  clipper_.Reset();  // stamped with the frames, which start again
  walk_.Reset(made_.grid);
  if (!made_.grid.Empty()) cellPanels_.Resize(made_.grid.CellCount());
}

void Visibility::Collect(const ViewSetup& view, const std::vector<Group>& groups,
                         std::vector<Hit>& out) {
  out.clear();
  moving_.Build(groups, mobile_);
  if (!moving_.planes.empty()) MayCoverAPixel(moving_.box, view, &movingPicture_);
  // The cells' walk sees all that the eye's cell of still planes would hide; only the car's
  // own walls, which make no cells, are left to it.
  const bool cells = walk_.Trace(view, made_.grid, made_.still, scratch_);
  if (walk_.Restarted()) {
    cellPanels_.ClearMarks();
    clipper_.Reset();
  }
  eyeCellOn_ = eyeCell_.Build(view, made_.still, moving_, cells, scratch_);
  const PlaneOcclusion shadow(made_.still, moving_, view, scratch_);
  const bool fromCells = cells && made_.faces.whole;
  if (fromCells) {
    const EyeCell* eyeCell = eyeCellOn_ ? &eyeCell_ : nullptr;
    const CellPanels::Frame frame{view,    walk_,          made_.grid, made_.faces, eyeCell,
                                  moving_, movingPicture_, shadow,     clipper_};
    cellPanels_.Collect(frame, out, clips_);
  } else {
    clips_.clear();
  }
  for (std::size_t g = 0; g < groups.size() && g < trees_.size(); ++g) {
    if (trees_[g].nodes.empty() || (fromCells && !mobile_[g])) continue;
    CollectFromTree(g, view, groups[g], shadow, out);
  }
  if (openBox_.Build(moving_, view)) DropBehindOpenBox(groups, out);
  // Where the planes were tried one at a time, the pairs of them that meet along a line.
  if (!cells) corners_.Drop(view, made_.still, groups, mobile_, out, scratch_);
  // What several of the panels found hide together, which none of the tests above sees.
  occlusion_.Cull(view, groups, out, !cells);
  if (!cells) corners_.Cut(out, clips_);
}

void Visibility::DropBehindOpenBox(const std::vector<Group>& groups, std::vector<Hit>& out) {
  std::size_t kept = 0;
  grazing_.clear();
  std::array<Clip, 4> strips;
  for (const Hit& hit : out) {
    const std::size_t g = std::size_t(hit.group);
    if (g >= mobile_.size() || mobile_[g]) {
      out[kept++] = hit;
      continue;
    }
    // The part of the panel found to show, or the whole panel.
    Clip part;
    if (hit.clip >= 0) {
      part = clips_[std::size_t(hit.clip)];
    } else {
      part = WholePart(BoundsOf((*groups[g].panels)[std::size_t(hit.panel)], groups[g].position));
    }
    const int count =
        openBox_.Hide(part.axis, part.coord, part.points.data(), part.count, strips);
    if (count < 0) {
      out[kept++] = hit;
      continue;
    }
    // Hidden: only the strips along the open side's edges are drawn.
    for (int k = 0; k < count; ++k) {
      strips[std::size_t(k)].panelArea = part.panelArea;
      grazing_.push_back({hit, strips[std::size_t(k)]});
    }
  }
  out.resize(kept);
  for (auto& [hit, strip] : grazing_) {
    hit.clip = std::int32_t(clips_.size());
    clips_.push_back(strip);
    out.push_back(hit);
  }
}

void Visibility::CollectFromTree(std::size_t g, const ViewSetup& view, const Group& group,
                                 const PlaneOcclusion& shadow, std::vector<Hit>& out) {
  const PanelTree& tree = trees_[g];
  const auto& eye = view.eye;
  const auto& pos = group.position;
  std::vector<int>& stack = scratch_.stack;
  stack.clear();
  stack.push_back(0);
  while (!stack.empty()) {
    const PanelTree::Node& node = tree.nodes[std::size_t(stack.back())];
    stack.pop_back();
    Box3 box;
    for (int a = 0; a < 3; ++a) {
      box.lo[a] = node.box.lo[a] + pos[a];
      box.hi[a] = node.box.hi[a] + pos[a];
    }
    const bool leaf = node.left < 0;
    if (!InFrustum(box, view)) continue;
    const CellVerdict cells = walk_.See(box, view, leaf, made_.grid);
    if (cells == CellVerdict::Hidden) continue;
    if (eyeCellOn_ && eyeCell_.Hides(box, leaf)) continue;
    double d2 = 0, size2 = 0;
    for (int a = 0; a < 3; ++a) {
      const double d = eye[a] < box.lo[a] ? box.lo[a] - eye[a]
                                          : (eye[a] > box.hi[a] ? eye[a] - box.hi[a] : 0.0);
      d2 += d * d;
      size2 += (box.hi[a] - box.lo[a]) * (box.hi[a] - box.lo[a]);
    }
    if (!walk_.On() && !leaf && size2 < kSmallAngle * kSmallAngle * d2) {
      if (MayCoverAPixel(box, view))
        for (std::int32_t k = node.first; k < node.first + node.count; ++k)
          out.push_back({std::int32_t(g), tree.order[std::size_t(k)], d2});
      continue;
    }
    if (shadow.Hidden(box, node.flatLo, node.flatHi, leaf, cells == CellVerdict::Unknown))
      continue;
    if (leaf) {
      if (MayCoverAPixel(box, view)) out.push_back({std::int32_t(g), node.panel, d2});
    } else {
      stack.push_back(node.right);
      stack.push_back(node.left);
    }
  }
}
