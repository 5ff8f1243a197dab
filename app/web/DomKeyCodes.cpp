#include "app/web/DomKeyCodes.h"

#include <array>
#include <utility>

namespace {
// The twelve keys the frame loop polls, as the desktop program maps them.
constexpr std::array<std::pair<std::string_view, int>, 12> kKeys = {{
      {"Escape", 1},
      {"Digit1", 2},
      {"Digit2", 3},
      {"F1", 59},
      {"Home", 128 + 71},
      {"ArrowUp", 128 + 72},
      {"PageUp", 128 + 73},
      {"ArrowLeft", 128 + 75},
      {"ArrowRight", 128 + 77},
      {"End", 128 + 79},
      {"ArrowDown", 128 + 80},
      {"PageDown", 128 + 81},
}};
}  // namespace

std::span<const std::pair<std::string_view, int>> PolledDomCodes() { return kKeys; }

int ScanCodeFromDomCode(std::string_view code) {
  for (const auto& [name, scanCode] : kKeys)
    if (name == code) return scanCode;
  return -1;
}
