#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The keys a script names, with their PC set-1 scan codes (extended keys as 128 plus their base
// code), in the order the frame loop polls them: Escape at the exit test, then the eleven of
// the key handling.
struct NamedKey {
  std::string_view name;
  int code;
};

inline constexpr std::array<NamedKey, 12> kNamedKeys = {{
    {"Escape", 1},
    {"Up", 200},
    {"Down", 208},
    {"Right", 205},
    {"Left", 203},
    {"PageUp", 201},
    {"PageDown", 209},
    {"Home", 199},
    {"End", 207},
    {"1", 2},
    {"2", 3},
    {"F1", 59},
}};

// A key as a script writes it: its name (any letter case), or its scan code (0 to 255) after
// "code:". A scan code of 3 or more may also stand alone, as scripts have always written them;
// "1" and "2" alone are the digit keys' names, so Escape by code is "code:1". Nothing else is
// a key.
std::optional<int> KeyFromText(std::string_view text);

// The key's name, or "code:<n>" for a key without one.
std::string KeyText(int code);

// The names, for messages and help: "Up, Down, ..., Escape".
std::string KeyNameList();
