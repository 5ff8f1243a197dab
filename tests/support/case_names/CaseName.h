#pragma once
#include <charconv>
#include <string>

// Parts of the names that parameterised cases carry in ctest's list. GoogleTest allows only
// letters, digits and underscores there, so a number is written as its shortest exact text with
// "-" spelt "minus", "." as "_" and no "+": 12.5 is "12_5", -0.1 is "minus0_1", -1e-05 is
// "minus1eminus05".
template <typename Number>
std::string NumberName(Number value) {
  char text[64];
  const char* const end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string name;
  for (const char* c = text; c != end; ++c) {
    if (*c == '-') {
      name += "minus";
    } else if (*c == '.') {
      name += '_';
    } else if (*c != '+') {
      name += *c;
    }
  }
  return name;
}
