#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be written or put in place; the message is the reason alone.
class FileReplacementError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name of the attempt'th temporary file tried for `target`, counting from 0.
using TemporaryName = std::function<std::string(const std::string& target, int attempt)>;

// `target` followed by a random part and ".part": unique to this process and this moment.
std::string RandomTemporaryName(const std::string& target, int attempt);

// Writes `bytes` to `target` and replaces any earlier file there in one step (atomic
// replacement, as Qt's QSaveFile does it): the bytes go into a temporary file beside the target,
// created exclusively under a name of its own, which is then moved onto the target. A reader
// sees the old file or the new one whole; two programs writing the same target never touch each
// other's temporary files; whatever already stands at a temporary name (a file, a folder, a
// symbolic link) is left alone and another name is tried, so a link planted there is never
// followed. On failure the temporary file is removed and the target is left as it was.
// Paths are UTF-8. One form for POSIX systems, one for Windows.
void ReplaceFileContents(const std::string& target, const std::vector<std::uint8_t>& bytes,
                         const TemporaryName& names = RandomTemporaryName);

// How many names are tried before giving up; far more than any chance collision needs.
inline constexpr int kTemporaryNameAttempts = 64;
