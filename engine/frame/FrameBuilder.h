#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/draw/PanelStacks.h"
#include "engine/draw/UnchangedFrame.h"
#include "engine/frame/FrameDraw.h"
#include "engine/frame/LeftOutPanels.h"
#include "engine/visibility/ViewMath.h"
#include "engine/visibility/Visibility.h"

class Camera;
class Scene;

// The CPU half of every frame, for any device. Once per panel set it lays the panels out as
// vertex data in batches and builds the culling structures; each frame it finds the panels
// that can show (Visibility), what to draw of them (DrawList), and whether the frame is the
// one the screen already shows (UnchangedFrame).
class FrameBuilder {
 public:
  // The eye stands a few units from the walls it walks past; a nearer near plane only wastes
  // depth precision over the tower's height.
  static constexpr double kNearDistance = 1.0;

  // Makes the geometry and the culling structures afresh when the scene's panel set is not the
  // one they were made for (when the tower is built, never while the view runs). A panel whose
  // texture id is not among the `textureCount` loaded is a RuntimeError naming its group.
  void EnsureGeometry(const Scene& scene, std::int32_t textureCount);
  const StaticGeometry& Geometry() const { return geometry_; }

  // The frame that `camera` sees of `scene` in a view of `width` x `height` pixels.
  const FrameDraw& Build(const Scene& scene, const Camera& camera, int width, int height);
  // The last frame built, built again from where the eye and the groups then stood, not
  // counted as a frame in which they stood still.
  const FrameDraw& RebuildLast();
  // The draw data that Build or RebuildLast returned last.
  const FrameDraw& LastFrame() const { return frame_; }
  bool AnyBuilt() const { return unchanged_.AnyDrawn(); }
  const ViewSetup& LastView() const { return unchanged_.LastView(); }

  // Off: every panel is drawn, for comparison with the culled picture.
  void SetCulling(bool on) {
    culling_ = on;
    unchanged_.Invalidate();
  }
  bool Culling() const { return culling_; }
  // On, with culling on: each frame also lists the panels its hits leave out (LeftOutPanels).
  void SetDrawLeftOut(bool on) {
    drawLeftOut_ = on;
    unchanged_.Invalidate();
  }
  // On (the default): a frame that would show what the screen already shows is skipped.
  // Off: every frame is built, as when timing them.
  void SetSkipUnchanged(bool on) { unchanged_.SetEnabled(on); }
  // Something the last frame built does not show has changed: the view was lost or resized,
  // a texture uploaded, another picture drawn over it.
  void Invalidate() { unchanged_.Invalidate(); }
  // A frame was presented: `built` when it was the last frame built, not an empty one.
  void Presented(bool built) { unchanged_.Presented(built); }

 private:
  void UpdatePositions(const Scene& scene);
  // The draw data of `view` with the groups where they stand now.
  // `again`: the last frame drawn again.
  void Draw(const ViewSetup& view, bool again = false);

  std::vector<std::size_t> builtCounts_;  // panels per group when the geometry was made
  StaticGeometry geometry_;
  PanelLayout layout_;
  std::vector<PanelStacks> stacks_;  // per group
  std::vector<Visibility::Group> groups_;
  Visibility visibility_;
  std::vector<Visibility::Hit> hits_;
  DrawList drawList_;
  LeftOutPanels leftOut_;
  bool culling_ = true;
  bool drawLeftOut_ = false;
  UnchangedFrame unchanged_;
  std::vector<std::array<double, 3>> offsets_;
  FrameDraw frame_;
};
