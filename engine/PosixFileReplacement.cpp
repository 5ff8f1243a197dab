#include "engine/FileReplacement.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
[[noreturn]] void Fail(int error) { throw FileReplacementError(std::strerror(error)); }

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}
}  // namespace

void ReplaceFileContents(const std::string& target, const std::vector<std::uint8_t>& bytes,
                         const TemporaryName& names) {
  // O_EXCL with O_CREAT makes the file new or fails: it fails on anything already at the name,
  // a symbolic link included, whatever the link points at. O_NOFOLLOW says the same once more.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = names(target, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) Fail(errno);
  }
  if (fd < 0) Fail(EEXIST);

  int error = 0;
  const bool written = WriteAll(fd, bytes, error);
  if (::close(fd) != 0 && written && errno != EINTR) error = errno;
  // rename() replaces the target in one step, also while another program holds it open.
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    Fail(error);
  }
}
