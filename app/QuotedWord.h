#pragma once
#include <string>
#include <string_view>

// A word from the user's input in double quotes for a message. A long word is cut after
// `keep` bytes (never inside a UTF-8 character) and marked with "...", so that a message stays
// one readable line whatever the input held.
std::string QuotedWord(std::string_view word, std::size_t keep = 40);
