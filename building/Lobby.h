#pragma once
#include "building/Panels.h"

// The lobby's 36 panels: marble floor, four 75-high glazed outer walls, both cores in three
// 25-high bands (the car door only in the lowest), and the ceiling. The storey index n feeds
// the ceiling's altitude.
void AddLobby(const PanelTarget& target, std::int16_t n);
