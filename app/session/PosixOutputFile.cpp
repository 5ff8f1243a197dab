#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/session/OutputFile.h"

namespace {
bool Failed(std::string& error) {
  error = std::strerror(errno);
  return false;
}
int Fd(std::intptr_t handle) { return static_cast<int>(handle); }
}  // namespace

OutputFile::~OutputFile() {
  if (IsOpen()) close(Fd(handle_));
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  // Made here, or there already: only a file made here is removed again when the run is refused.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  created_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failed(error);
  struct stat info = {};
  if (fstat(fd, &info) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return Failed(error);
  }
  handle_ = fd;
  plain_ = S_ISREG(info.st_mode);
  return true;
}

bool OutputFile::Identity(FileIdentity& identity, std::string& error) const {
  struct stat info = {};
  if (fstat(Fd(handle_), &info) != 0) return Failed(error);
  identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return true;
}

bool OutputFile::Lock(std::string& error) {
  if (!plain_) return true;
  // A record lock, not flock: the system can tell which process holds it.
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(Fd(handle_), F_SETLK, &lock) == 0) return true;
  if (errno != EACCES && errno != EAGAIN) {
    // A file system without locks (some network ones): nothing to tell the writers apart by.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return true;
    return Failed(error);
  }
  struct flock holder = {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  error = "another program is writing it";
  if (fcntl(Fd(handle_), F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0)
    error += " (process " + std::to_string(holder.l_pid) + ")";
  return false;
}

bool OutputFile::Empty(std::string& error) {
  if (!plain_) return true;
  if (ftruncate(Fd(handle_), 0) != 0) return Failed(error);
  if (created_) {
    // A new file's name is in its folder, which is synced once too: after a power cut the file
    // is there to hold what its own syncs kept.
    const std::string::size_type slash = path_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
  }
  return true;
}

bool OutputFile::Write(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t written = write(Fd(handle_), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Failed(error);
    }
    // A short write means the next one says why (a full disk), or goes on.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool OutputFile::Sync(std::string& error) {
  if (!plain_) return true;
  if (fdatasync(Fd(handle_)) != 0) return Failed(error);
  return true;
}

void OutputFile::Discard() {
  if (!IsOpen()) return;
  close(Fd(handle_));
  handle_ = kNoHandle;
  if (created_) unlink(path_.c_str());
}

void ReportWriteFailuresAsErrors() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}
#endif
