#pragma once
#include "building/Panels.h"

// The two full-height hoistway walls, the top roof over storey 137, and the car's five
// panels standing at the lobby.
void AddHoistwayRoofCar(const PanelTarget& target);
