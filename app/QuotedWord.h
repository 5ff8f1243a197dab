#pragma once
#include <string>
#include <string_view>

// A word from the user's input in double quotes for a message. Bytes that are not printable
// text (control bytes, C1 controls, bytes that are not UTF-8) are written as escapes such as
// "\x00", and a backslash or a double quote inside the word as "\\" and "\"", so that a message
// shows what the input held and nothing of it reaches the terminal as a control. A long word is
// cut after `keep` bytes of input (never inside a UTF-8 character) and marked with "...", with
// its length, so that a message stays one readable line whatever the input held.
std::string QuotedWord(std::string_view word, std::size_t keep = 40);

// The same without the quotes and the cut (a double quote stays as it is): every byte of
// `text` shown safely.
std::string EscapedText(std::string_view text);

// How much of a file name a message quotes: paths are longer than words.
inline constexpr std::size_t kQuotedPathBytes = 240;
