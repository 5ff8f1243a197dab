#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The keys a script names, with their PC set-1 scan codes (extended keys as 128 plus their base
// code), in the order the frame loop polls them: Escape at the exit test, then the eleven of
// the key handling. The digit keys carry the names browsers give them (`KeyboardEvent.code`).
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
    {"Digit1", 2},
    {"Digit2", 3},
    {"F1", 59},
}};

// Other names of the same keys, read but never written.
inline constexpr std::array<NamedKey, 4> kKeyAliases = {{
    {"ArrowUp", 200},
    {"ArrowDown", 208},
    {"ArrowRight", 205},
    {"ArrowLeft", 203},
}};

// A key as a script writes it: a name or an alias (any letter case), or its scan code (0 to
// 255) as "code:N" or as the number alone. A number alone is always a scan code; 1 and 2 alone
// are refused, because scripts have read them both as codes and as the digit keys.
struct KeyReading {
  std::optional<int> code;
  std::string problem;  // why the text is not a key, when `code` is empty
};
KeyReading ReadKey(std::string_view text);

// The key's code, or nothing: ReadKey without the reason.
std::optional<int> KeyFromText(std::string_view text);

// The key's name, or "code:<n>" for a key without one. What a recording writes.
std::string KeyText(int code);

// The names, for messages and help: "Escape, Up, ..., F1".
std::string KeyNameList();
