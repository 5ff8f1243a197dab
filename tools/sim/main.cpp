#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/Commands.h"

namespace {
int Usage() {
  std::cerr << "usage: ascentor-sim run [SCRIPT] [--frames N]\n"
               "       ascentor-sim panels\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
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
