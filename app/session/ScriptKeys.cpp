/*
 * Turns the key names and scan codes of a script into numbers and back. Reading tries the named
 * keys, then the aliases, then a number, and gives either a code or the reason there is none.
 * Writing prefers a name and falls back to the prefixed number, so for codes 0 to 255 what KeyText
 * writes, ReadKey reads back as the same code.
 */
#include "app/session/ScriptKeys.h"

#include <charconv>

#include "app/QuotedWord.h"

namespace {
constexpr std::string_view kCodePrefix = "code:";

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One to three plain digits, 0 to 255.
std::optional<int> ScanCode(std::string_view digits) {
  // Three digits make at most 999, so the conversion below cannot overflow and its result needs no
  // check. Signs and spaces fail the digit test.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int code = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (code > 255) return std::nullopt;
  return code;
}

std::string NotAKey(std::string_view text) {
  return "bad key " + QuotedWord(text) + ": a key is a name (" + KeyNameList() +
         ") or a set-1 scan code from 0 to 255, written code:N or N alone";
}
}  // namespace

KeyReading ReadKey(std::string_view text) {
  for (const NamedKey& key : kNamedKeys)
    if (SameLetters(text, key.name)) return {key.code, {}};
  for (const NamedKey& key : kKeyAliases)
    if (SameLetters(text, key.name)) return {key.code, {}};
  // Unlike the names, the prefix must be in lower case: "Code:30" goes whole to ScanCode and is
  // refused, while "code:30" leaves "30".
  const bool prefixed = text.substr(0, kCodePrefix.size()) == kCodePrefix;
  const std::optional<int> code = ScanCode(prefixed ? text.substr(kCodePrefix.size()) : text);
  if (!code) return {std::nullopt, NotAKey(text)};
  // Read one way a bare 1 is Escape and a bare 2 the digit key 1; read the other way they are
  // the digit keys 1 and 2. Either reading would replay some stored script wrongly.
  if (!prefixed && *code == 1)
    return {std::nullopt, "key " + QuotedWord(text) +
                              " alone is unclear: as a scan code it is Escape (write code:1 or "
                              "Escape), as a digit it is the digit key 1 (write Digit1)"};
  // The value is tested, not the spelling, so "002" is refused like "2".
  if (!prefixed && *code == 2)
    return {std::nullopt, "key " + QuotedWord(text) +
                              " alone is unclear: as a scan code it is the digit key 1 (write "
                              "code:2 or Digit1), as a digit it is the digit key 2 (write Digit2)"};
  return {code, {}};
}

std::optional<int> KeyFromText(std::string_view text) { return ReadKey(text).code; }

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
