// ascentor-sim: the program's start-up and frame loop without a window.
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/Commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Lines end in "\n" alone, as on every other system: runs are compared byte for byte.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // The streams' own buffers report a failed read or write as an error, where the C streams
  // they would otherwise share report it as an end of input.
  std::ios::sync_with_stdio(false);
  return SimMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
