/*
 * Translates between the keys as a script writes them and their scan codes, with kNamedKeys as the
 * one table for both directions and for the list of names in messages. Reading tries names first,
 * then the "code:" form, then a bare number.
 */
#include "app/session/ScriptKeys.h"

#include <charconv>

namespace {
constexpr std::string_view kCodePrefix = "code:";

// Folds only A to Z, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

namespace {
// One to three plain digits, 0 to 255.
std::optional<int> ScanCode(std::string_view digits) {
  // Three digits at most cannot overflow an int, which is why the result of from_chars needs no
  // check. Leading zeros are accepted: "007" is 7.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int code = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (code > 255) return std::nullopt;
  return code;
}

// Below this a bare number is not a scan code: 1 and 2 name the digit keys.
constexpr int kLowestBareCode = 3;
}  // namespace

// Names have to come first: "1" is the digit key with code 2, and "2" the one with code 3.
std::optional<int> KeyFromText(std::string_view text) {
  for (const NamedKey& key : kNamedKeys)
    if (SameLetters(text, key.name)) return key.code;
  // Unlike names, the prefix must be in lower case. What follows it is final: "code:300" is
  // refused, not tried as a bare number.
  if (text.substr(0, kCodePrefix.size()) == kCodePrefix) return ScanCode(text.substr(kCodePrefix.size()));
  const std::optional<int> bare = ScanCode(text);
  if (bare && *bare >= kLowestBareCode) return bare;
  return std::nullopt;
}

// For codes 0 to 255 the text reads back through KeyFromText as the same code: 200 gives "Up", 30
// gives "code:30".
std::string KeyText(int code) {
  for (const NamedKey& key : kNamedKeys)
    if (key.code == code) return std::string(key.name);
  return std::string(kCodePrefix) + std::to_string(code);
}

std::string KeyNameList() {
  std::string list;
  for (const NamedKey& key : kNamedKeys) {
    if (!list.empty()) list += ", ";
    list += key.name;
  }
  return list;
}
