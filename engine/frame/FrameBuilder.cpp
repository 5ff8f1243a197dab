/*
 * Lays the scene's panels out as vertex data once, then works out frame by frame what a device is
 * to draw. EnsureGeometry must run before Build, because it fills the per-group records whose
 * positions Build then brings up to date. Build lets an unchanged picture stand, and otherwise
 * hands the view to Draw, where the visibility hits feed the draw list. The frame returned holds
 * spans into the builder's own buffers, such as offsets_ and hits_, so it must be used before the
 * next build.
 */
#include "engine/frame/FrameBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/Scene.h"
#include "engine/visibility/PanelGeometry.h"

void FrameBuilder::EnsureGeometry(const Scene& scene, std::int32_t textureCount) {
  const auto& groups = scene.Groups();
  // Sameness is judged by counts alone, the number of groups and of panels in each, so a call that
  // finds them unchanged costs next to nothing and can run every frame.
  bool same = builtCounts_.size() == groups.size();
  for (std::size_t g = 0; same && g < groups.size(); ++g)
    same = builtCounts_[g] == groups[g]->Panels().size();
  if (same) return;

  // Any change of the panel set makes all of it anew.
  builtCounts_.assign(groups.size(), 0);
  geometry_.vertices.clear();
  geometry_.batches.clear();
  layout_.first.assign(groups.size(), {});
  layout_.texture.assign(groups.size(), {});
  groups_.assign(groups.size(), {});
  stacks_.clear();
  std::vector<PanelVertex>& vertices = geometry_.vertices;
  std::vector<PanelBatch>& batches = geometry_.batches;
  std::size_t panelCount = 0;
  for (const auto& group : groups) panelCount += group->Panels().size();
  vertices.reserve(panelCount * 6);
  std::vector<std::size_t> order, starts;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& panels = groups[g]->Panels();
    builtCounts_[g] = panels.size();
    // The address of the group's own panel vector is kept, so that vector must outlive its use in
    // later frames.
    groups_[g].panels = &panels;
    stacks_.emplace_back(panels);
    layout_.first[g].resize(panels.size());
    layout_.texture[g].resize(panels.size());
    // The panels by texture, each texture's in the order they come (a counting sort). The
    // texture id named is the least of those not loaded.
    const PanelRecord* unloaded = nullptr;
    for (const PanelRecord& panel : panels)
      if ((panel.textureId < 1 || panel.textureId > textureCount) &&
          (!unloaded || panel.textureId < unloaded->textureId))
        unloaded = &panel;
    if (unloaded)
      throw RuntimeError("a panel of group \"" + groups[g]->Name() + "\" uses texture id " +
                         std::to_string(unloaded->textureId) + ", but " +
                         std::to_string(textureCount) + " textures are loaded");
    // Counts go in one slot past the texture id, hence the two extra slots; after summing,
    // starts[id] is where that texture's panels begin. With two textures and panels of ids 2, 1,
    // 2, starts becomes 0, 0, 1, 3 and order becomes 1, 0, 2.
    starts.assign(std::size_t(textureCount) + 2, 0);
    for (const PanelRecord& panel : panels) ++starts[std::size_t(panel.textureId) + 1];
    for (std::size_t t = 1; t < starts.size(); ++t) starts[t] += starts[t - 1];
    order.resize(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i)
      order[starts[std::size_t(panels[i].textureId)]++] = i;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const PanelRecord& panel = panels[order[k]];
      const std::int32_t first = std::int32_t(vertices.size());
      if (batches.empty() || batches.back().group != std::int32_t(g) ||
          batches.back().texture != panel.textureId)
        batches.push_back({std::int32_t(g), panel.textureId, first, 0});
      batches.back().count += 6;
      // Filed under the panel's index in its group, not its sorted place k, so that a hit's panel
      // index leads straight to its first vertex.
      layout_.first[g][order[k]] = first;
      layout_.texture[g][order[k]] = panel.textureId;
      for (const PanelVertex& v : PanelTriangles(panel)) vertices.push_back(v);
    }
    const Vector3 p = groups[g]->GetPosition();
    groups_[g].position = {p.X, p.Y, p.Z};
  }
  ++geometry_.generation;
  visibility_.Build(groups_);
  unchanged_.Invalidate();
  std::size_t total = 0;
  for (const std::size_t n : builtCounts_) total += n;
  hits_.reserve(total);
  drawList_.Reset(layout_, total);
}

void FrameBuilder::UpdatePositions(const Scene& scene) {
  const auto& groups = scene.Groups();
  for (std::size_t g = 0; g < groups.size() && g < groups_.size(); ++g) {
    const Vector3 p = groups[g]->GetPosition();
    groups_[g].position = {p.X, p.Y, p.Z};
  }
}

const FrameDraw& FrameBuilder::Build(const Scene& scene, const Camera& camera, int width,
                                     int height) {
  // The positions come first because the skip test below compares them: a group that has moved
  // must be seen to have moved.
  UpdatePositions(scene);
  const ViewSetup view =
      MakeViewSetup(camera.GetPosition(), camera.Forward(), camera.Up(), scene.FieldOfView(),
                    double(width) / double(height), kNearDistance, scene.FarDistance(), width,
                    height);
  // Standing still, the frame would be the one already on the screen: leave that there and
  // spend nothing, as long as nothing has asked for the view to be drawn again.
  if (unchanged_.Skips(view, groups_)) {
    frame_ = {};
    frame_.skip = true;
    frame_.view = view;
    return frame_;
  }
  Draw(view);
  unchanged_.Drawn(view, groups_);
  return frame_;
}

const FrameDraw& FrameBuilder::RebuildLast() {
  // Each swap trades present positions for those of the last frame. If a group stood at 4 and is
  // now at 5, Draw sees 4, and the second swap puts 5 back in groups_ and 4 back in the record.
  auto& last = unchanged_.LastPositions();
  for (std::size_t g = 0; g < groups_.size() && g < last.size(); ++g)
    std::swap(groups_[g].position, last[g]);
  Draw(unchanged_.LastView(), true);
  for (std::size_t g = 0; g < groups_.size() && g < last.size(); ++g)
    std::swap(groups_[g].position, last[g]);
  return frame_;
}

void FrameBuilder::Draw(const ViewSetup& view, bool again) {
  frame_ = {};
  frame_.view = view;
  offsets_.resize(groups_.size());
  for (std::size_t g = 0; g < groups_.size(); ++g) offsets_[g] = groups_[g].position;
  frame_.offsets = offsets_;
  if (!culling_) {
    frame_.batches = geometry_.batches;
    for (const PanelBatch& batch : geometry_.batches) frame_.panels += batch.count / 6;
    return;
  }
  visibility_.Update(groups_, again);
  visibility_.Collect(frame_.view, groups_, hits_);
  drawList_.Build(hits_, visibility_.Clips(), groups_, stacks_, layout_);
  frame_.sets = drawList_.Sets();
  frame_.rangeFirsts = drawList_.RangeFirsts();
  frame_.rangeCounts = drawList_.RangeCounts();
  frame_.stream = drawList_.StreamVertices();
  frame_.hits = hits_;
  frame_.clips = visibility_.Clips();
  frame_.panels = int(hits_.size());
  frame_.rangeVertices = drawList_.VertexCount();
  if (drawLeftOut_) {
    leftOut_.Build(hits_, layout_);
    frame_.leftOut = leftOut_.Batches();
    frame_.panels += int(leftOut_.PanelCount());
  }
}
