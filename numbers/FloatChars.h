#pragma once

#include <charconv>

// Floating-point text for floats, byte for byte what std::to_chars and std::from_chars give
// (in the "C" form, whatever the locale), also where the standard library lacks them. Where
// the library has them they are called; elsewhere the exact forms below do the work.

// The shortest text that reads back as `value`: fixed or exponent form, whichever is
// shorter with the shortest digits (fixed on a tie; a whole number in fixed form with all its
// digits), like std::to_chars(first, last, value).
std::to_chars_result FloatToChars(char* first, char* last, float value);

// `precision` significant digits in the general form, like std::to_chars(first, last, value,
// std::chars_format::general, precision) and printf's "%.*g".
std::to_chars_result FloatToChars(char* first, char* last, float value, int precision);

// Reads a float in the general form, like std::from_chars(first, last, value).
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

// The same three worked out exactly in decimal arithmetic, used where the library has no
// floating-point conversions (and tested against the library where it has them).
std::to_chars_result ExactFloatToChars(char* first, char* last, float value);
std::to_chars_result ExactFloatToChars(char* first, char* last, float value, int precision);
std::from_chars_result ExactFloatFromChars(const char* first, const char* last, float& value);
