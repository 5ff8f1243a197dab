#pragma once
#include <cstdint>

// A panel found to show: which, how far, and whether only a part of it can.
struct PanelHit {
  std::int32_t group;
  std::int32_t panel;
  double distance;        // from the eye to the panel's bounds, for front-to-back order
  std::int32_t clip = -1;  // in the frame's panel parts: the only part that can show; -1: all
};
