#include "engine/FileReplacement.h"

#include <cstdio>
#include <random>

std::string RandomTemporaryName(const std::string& target, int) {
  // Seeded once per thread from the system's entropy source: programs started together, and
  // threads of one program, draw different names.
  thread_local std::mt19937_64 random{[] {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
  }()};
  char part[32];
  std::snprintf(part, sizeof part, ".%016llx.part", static_cast<unsigned long long>(random()));
  return target + part;
}
