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
  builtPositions_.clear();
  mobile_.assign(groups.size(), false);
  for (const Group& group : groups) {
    builtPositions_.push_back(group.position);
    trees_.push_back(PanelTree::Build(*group.panels));
  }
  BuildOccluders(groups);
  scratch_.stack.reserve(256);
}

void Visibility::Update(const std::vector<Group>& groups) {
  bool changed = false;
  for (std::size_t g = 0; g < groups.size() && g < mobile_.size(); ++g)
    if (!mobile_[g] && groups[g].position != builtPositions_[g]) {
      mobile_[g] = true;
      changed = true;
    }
  if (changed) BuildOccluders(groups);
}

void Visibility::BuildOccluders(const std::vector<Group>& groups) {
  still_.Build(groups, builtPositions_, mobile_);
  faces_.Build(groups, builtPositions_, mobile_, still_);
  cellPanels_.Reset(groups);
  grid_.Build(still_, faces_);
  clipper_.Reset();  // stamped with the frames, which start again
  walk_.Reset(grid_);
  if (!grid_.Empty()) cellPanels_.Resize(grid_.CellCount());
}

void Visibility::Collect(const ViewSetup& view, const std::vector<Group>& groups,
                         std::vector<Hit>& out) {
  out.clear();
  moving_.Build(groups, mobile_);
  if (!moving_.planes.empty()) MayCoverAPixel(moving_.box, view, &movingPicture_);
  // The cells' walk sees all that the eye's cell of still planes would hide; only the car's
  // own walls, which make no cells, are left to it.
  const bool cells = walk_.Trace(view, grid_, still_, scratch_);
  if (walk_.Restarted()) {
    cellPanels_.ClearMarks();
    clipper_.Reset();
  }
  eyeCellOn_ = eyeCell_.Build(view, still_, moving_, cells, scratch_);
  const PlaneOcclusion shadow(still_, moving_, view, scratch_);
  const bool fromCells = cells && faces_.whole;
  if (fromCells) {
    const CellPanels::Frame frame{view,     walk_,          grid_,  faces_,  eyeCellOn_ ? &eyeCell_ : nullptr,
                                  moving_,  movingPicture_, shadow, clipper_};
    cellPanels_.Collect(frame, out, clips_);
  } else {
    clips_.clear();
  }
  for (std::size_t g = 0; g < groups.size() && g < trees_.size(); ++g) {
    if (trees_[g].nodes.empty() || (fromCells && !mobile_[g])) continue;
    CollectFromTree(g, view, groups[g], shadow, out);
  }
  if (openBox_.Build(moving_, view)) DropBehindOpenBox(groups, out);
  // What several of the panels found hide together, which none of the tests above sees.
  // Where the planes were tried one at a time, the pairs of them that meet along a line.
  if (!cells) corners_.Drop(view, still_, groups, mobile_, out, scratch_);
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
      Box3 box = BoundsOf((*groups[g].panels)[std::size_t(hit.panel)]);
      for (std::size_t k = 0; k < 3; ++k) {
        box.lo[k] += groups[g].position[k];
        box.hi[k] += groups[g].position[k];
      }
      part = WholePart(box);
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
    const CellVerdict cells = walk_.See(box, view, leaf, grid_);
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
