/*
 * Tells whether a frame may be skipped because the view and the group positions equal those of the
 * last frame drawn, which Drawn records.
 */
#include "engine/draw/UnchangedFrame.h"

bool UnchangedFrame::Skips(const ViewSetup& view, const std::vector<PanelGroup>& groups) const {
  // Equality is exact, so the slightest move forces a redraw. The size test guards the indexing of
  // lastPositions_ in the loop.
  bool same = enabled_ && !dirty_ && shown_ && drawn_ && view.eye == lastView_.eye &&
              view.viewProj == lastView_.viewProj && lastPositions_.size() == groups.size();
  for (std::size_t g = 0; same && g < groups.size(); ++g)
    same = groups[g].position == lastPositions_[g];
  return same;
}

void UnchangedFrame::Drawn(const ViewSetup& view, const std::vector<PanelGroup>& groups) {
  // Clears the request for a redraw, so later frames can be skipped again.
  dirty_ = false;
  lastView_ = view;
  lastPositions_.resize(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) lastPositions_[g] = groups[g].position;
  drawn_ = true;
}
