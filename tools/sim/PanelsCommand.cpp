#include "tools/sim/Commands.h"

#include <ostream>

// Placeholder until the panel dump lands.
int PanelsCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "ascentor-sim: panels is not built yet\n";
  return 2;
}
