#pragma once
#include <string>
#include <vector>

#include "tests/support/sight_lines/SightLines.h"
#include "tests/support/tower/TowerView.h"

// The scene's groups where they stand now, as the sight lines take them.
std::vector<PanelGroup> PanelGroupsOf(const Scene& scene);

// The sight lines of the view's last frame drawn with culling on: its view, the whole tower
// where its groups stand, and the hits and parts that frame found.
SightLineReport LastFrameSightLines(TowerView& view);

// A few words on what the sight lines found missing, for a failure's message.
std::string DescribeMissing(const SightLineReport& report);
