#include "app/QuotedWord.h"

#include <cstdio>

namespace {
// The length of the well-formed UTF-8 character at the start of `text` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  // U+0080 to U+009F are the C1 controls, which some terminals obey; U+FFFE and U+FFFF are no
  // characters (and no XML text).
  if (lead == 0xC2 && byte(1) <= 0x9F) return 0;
  if (lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
  return length;
}

void AppendEscape(std::string& out, unsigned char c) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02x", c);
  out += escape;
}

// Appends `text` escaped, and within quotes a double quote as well; returns how many bytes of
// it were taken, at most `keep` (a character is taken whole or not at all).
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t keep, bool quoted) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (c >= 0x80) length = Utf8Length(text.substr(i));
    if (length == 0) length = 1;
    if (i + length > keep) break;
    if (c == '\\' || (quoted && c == '"')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0x80 && Utf8Length(text.substr(i)) == length) {
      out.append(text.substr(i, length));
    } else {
      AppendEscape(out, c);
    }
    i += length;
  }
  return i;
}
}  // namespace

std::string QuotedWord(std::string_view word, std::size_t keep) {
  std::string out = "\"";
  const std::size_t taken = AppendEscaped(out, word, keep, true);
  if (taken == word.size()) return out + "\"";
  return out + "...\" (" + std::to_string(word.size()) + " bytes)";
}

std::string EscapedText(std::string_view text) {
  std::string out;
  AppendEscaped(out, text, text.size(), false);
  return out;
}
