#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "building/MeshGroups.h"

class EngineGlobals;

// Adds every panel of the tower to its group, printing a progress line before each stage.
// `storeyIndex` is the 3D view's storey index of the build.
void BuildTower(const MeshGroups& groups, const EngineGlobals& globals, std::int16_t& storeyIndex,
                const std::function<void(const std::string&)>& printLine);
