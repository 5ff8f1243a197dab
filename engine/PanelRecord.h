#pragma once
#include <cstdint>

// A panel as the engine keeps it once it has been handed over.
struct PanelRecord {
  enum class Kind : std::uint8_t { Wall, Floor };
  Kind kind = Kind::Wall;
  std::int32_t textureId = 0;
  float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
  float height = 0;    // walls only
  float altitude = 0;  // a wall's base altitude, or a floor's altitude
  float tileU = 0, tileV = 0;
  // Rises with every panel added to any group, so the order of arrival survives the split
  // into groups.
  std::uint64_t sequence = 0;
};
