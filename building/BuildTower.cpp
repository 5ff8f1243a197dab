/*
 * Builds the tower from the ground up: the lobby, then each section's storeys with a setback roof
 * wherever another section follows, and finally the hoistway walls, top roof and car.
 */
#include "building/BuildTower.h"

#include "building/HoistwayRoofCar.h"
#include "building/Lobby.h"
#include "building/Panels.h"
#include "building/Storeys.h"

void BuildTower(const MeshGroups& groups, const EngineGlobals& globals, std::int16_t& storeyIndex,
                const std::function<void(const std::string&)>& printLine) {
  const PanelTarget target{groups, globals};
  std::int16_t& n = storeyIndex;

  printLine("Processing Main Floor...");
  n = 1;
  AddLobby(target, n);

  for (std::size_t i = 0; i < kStoreySections.size(); ++i) {
    const StoreySection& section = kStoreySections[i];
    printLine(std::string(section.progressLine));
    // n aliases the caller's storeyIndex, so the count is visible outside while building; the loop
    // leaves it at lastStorey + 1.
    for (n = section.firstStorey; n <= section.lastStorey; ++n) AddStorey(target, section, n);
    if (i + 1 < kStoreySections.size()) {
      const StoreySection& next = kStoreySections[i + 1];
      AddSetbackRoof(target, section.halfWidth, next.halfWidth, next.firstStorey);
    }
  }

  AddHoistwayRoofCar(target);
}
