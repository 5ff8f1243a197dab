#include "app/QuotedWord.h"

std::string QuotedWord(std::string_view word, std::size_t keep) {
  if (word.size() <= keep) return "\"" + std::string(word) + "\"";
  std::size_t cut = keep;
  // Back off continuation bytes (10xxxxxx) so that the cut falls between characters.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(word.substr(0, cut)) + "...\" (" + std::to_string(word.size()) +
         " bytes)";
}
