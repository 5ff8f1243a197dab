#pragma once
#include <array>
#include <vector>

#include "engine/PanelRecord.h"

// A group's panels, in the group's own coordinates, and where the group stands.
struct PanelGroup {
  const std::vector<PanelRecord>* panels = nullptr;
  std::array<double, 3> position{};
};
