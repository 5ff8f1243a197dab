#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/Commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {
int Usage() {
  std::cerr << "usage: ascentor-sim run [SCRIPT] [--frames N]\n"
               "       ascentor-sim panels\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Lines end in "\n" alone, as on every other system: runs are compared byte for byte.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "run") return RunCommand(args, std::cout, std::cerr);
    if (command == "panels") return PanelsCommand(args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "ascentor-sim: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
