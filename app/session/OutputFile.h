#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Which file a name leads to, whatever the name: two names of one file (a symbolic link, a hard
// link, "./" before it) have the same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && file == other.file;
  }
};

// A file that a session writes while it runs, opened in steps so that nothing is emptied until
// every file of the run could be opened and checked: Open (created when missing, left as it
// is otherwise), Identity, Lock, then Empty. Each failing step gives the system's own reason in
// `error`. Writes go straight to the system, so that another program reads what was written so
// far, and so does whatever follows a killed process. Paths are UTF-8. One form for POSIX
// systems, one for Windows.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return handle_ != kNoHandle; }
  bool Identity(FileIdentity& identity, std::string& error) const;
  // An advisory lock that another program writing the same file holds too: refused while one
  // does, and `error` names it where the system says who. Devices and pipes are not locked.
  bool Lock(std::string& error);
  // Cuts a plain file to nothing; devices and pipes stay as they are.
  bool Empty(std::string& error);
  // All of `bytes`, or false with the reason.
  bool Write(std::string_view bytes, std::string& error);
  // What was written reaches the disk itself, so that it survives a power cut.
  bool Sync(std::string& error);
  // Closes the file and removes it again if Open made it.
  void Discard();

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;  // a descriptor, or a Windows handle
  std::string path_;
  bool created_ = false;
  bool plain_ = false;  // a regular file, not a device or a pipe
};

// Has a write to a closed pipe or past a file size limit fail with its reason (EPIPE, EFBIG)
// instead of ending the process by a signal, so that the program can say which file failed.
void ReportWriteFailuresAsErrors();
