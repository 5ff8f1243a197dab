#include "tools/sim/Commands.h"

#include <ostream>

// Placeholder until the runner lands.
int RunCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "ascentor-sim: run is not built yet\n";
  return 2;
}
