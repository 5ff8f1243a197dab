/*
 * Checks a view's last frame against sight lines cast through the scene, and words the outcome for
 * a test message.
 */
#include "tests/support/tower/LastFrameSightLines.h"

#include <string>
#include <vector>

#include "engine/MeshGroup.h"

std::vector<PanelGroup> PanelGroupsOf(const Scene& scene) {
  std::vector<PanelGroup> groups;
  for (const auto& group : scene.Groups()) {
    const Vector3 at = group->GetPosition();
    groups.push_back({&group->Panels(), {at.X, at.Y, at.Z}});
  }
  return groups;
}

// Positions are read at the time of the call but the hits come from the last frame, so call this
// before any group moves again.
SightLineReport LastFrameSightLines(TowerView& view) {
  const FrameDraw& frame = view.Device().LastFrame();
  return CheckSightLines(PanelGroupsOf(view.GetScene()), frame.view, frame.hits, frame.clips);
}

std::string DescribeMissing(const SightLineReport& r) {
  std::string text = std::to_string(r.missing) + " pixels of " +
                     std::to_string(r.missingPanels) + " panels missing, " +
                     std::to_string(r.edge) + " at edges";
  // Pixels run row by row, so this finds the topmost, then leftmost: index 1605 at width 800 is
  // column 5, row 2.
  int first = -1;
  for (std::size_t i = 0; i < r.status.size() && first < 0; ++i)
    if (r.status[i] == SightLine::Missing) first = int(i);
  if (first >= 0)
    text += "; the first at column " + std::to_string(first % r.width) + " row " +
            std::to_string(first / r.width);
  // Six panels at most are named, which keeps the message short.
  for (std::size_t k = 0; k < r.missingList.size() && k < 6; ++k)
    text += (k ? ", " : "; panels: ") + std::string("group ") +
            std::to_string(r.missingList[k].first) + " panel " +
            std::to_string(r.missingList[k].second);
  return text;
}
