#include "building/BuildTower.h"

// Placeholder until the tower lands.
void BuildTower(const MeshGroups&, const EngineGlobals&, Integer&,
                const std::function<void(const std::string&)>&) {}
