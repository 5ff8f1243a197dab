#pragma once
#include <array>
#include <vector>

#include "engine/visibility/PanelGroup.h"
#include "engine/visibility/ViewMath.h"

// Whether a frame would show what the screen already shows: the same view from the same eye,
// every group where it stood, and nothing since (a resize, the window system losing the
// picture, another picture drawn over it) that the last frame did not show. Such a frame is
// neither drawn nor presented.
class UnchangedFrame {
 public:
  // Off: every frame is drawn, as when timing them.
  void SetEnabled(bool on) { enabled_ = on; }
  // Something the last frame did not show has changed.
  void Invalidate() { dirty_ = true; }
  // Whether the frame of `view` with the groups where they stand can be skipped.
  bool Skips(const ViewSetup& view, const std::vector<PanelGroup>& groups) const;
  // The frame of `view` with the groups where they stand has been drawn.
  void Drawn(const ViewSetup& view, const std::vector<PanelGroup>& groups);
  // A frame was presented: `drawn` when it was the last frame drawn, not an empty one.
  void Presented(bool drawn) { shown_ = drawn; }

  // The last frame drawn, for drawing it again.
  bool AnyDrawn() const { return drawn_; }
  const ViewSetup& LastView() const { return lastView_; }
  std::vector<std::array<double, 3>>& LastPositions() { return lastPositions_; }

 private:
  bool enabled_ = true;
  bool dirty_ = true;
  bool shown_ = false;  // the last frame presented is the last frame drawn
  bool drawn_ = false;
  ViewSetup lastView_;
  std::vector<std::array<double, 3>> lastPositions_;
};
