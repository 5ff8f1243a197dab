#ifdef _WIN32
#include <windows.h>

#include <algorithm>

#include "app/session/OutputFile.h"

namespace {
std::wstring Wide(const std::string& utf8, bool& ok) {
  ok = true;
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                    nullptr, 0);
  if (n <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

// The system's own words for the last error, as strerror gives them on POSIX systems.
bool Failed(std::string& error, DWORD code = GetLastError()) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  error.clear();
  if (length) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    error.assign(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, int(length), error.data(), n, nullptr, nullptr);
  }
  if (text) LocalFree(text);
  while (!error.empty() && (error.back() == '\n' || error.back() == '\r' || error.back() == ' ' ||
                            error.back() == '.'))
    error.pop_back();
  if (error.empty()) error = "error " + std::to_string(code);
  return false;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

OutputFile::~OutputFile() {
  if (IsOpen()) CloseHandle(Handle(handle_));
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  bool ok = false;
  const std::wstring name = Wide(path, ok);
  if (!ok) {
    error = "the file name is not valid UTF-8";
    return false;
  }
  // Shared with everyone, so that a second name of the same file opens too and is told apart by
  // its identity; writers keep out of each other's way with the lock.
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(error);
  created_ = GetLastError() != ERROR_ALREADY_EXISTS;
  plain_ = GetFileType(file) == FILE_TYPE_DISK;
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

bool OutputFile::Identity(FileIdentity& identity, std::string& error) const {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(Handle(handle_), &info)) return Failed(error);
  identity = {info.dwVolumeSerialNumber,
              (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

bool OutputFile::Lock(std::string& error) {
  if (!plain_) return true;
  // Windows' byte-range locks bind every program, so the lock is taken on one byte far past
  // any end the file will reach: it stops a second writer of the lock and no reader.
  OVERLAPPED where = {};
  where.OffsetHigh = 0x40000000;  // 2^62
  if (LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &where))
    return true;
  const DWORD code = GetLastError();
  if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) return Failed(error, code);
  error = "another program is writing it";
  return false;
}

bool OutputFile::Empty(std::string& error) {
  if (!plain_) return true;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(Handle(handle_), start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(Handle(handle_)))
    return Failed(error);
  return true;
}

bool OutputFile::Write(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(Handle(handle_), bytes.data(), chunk, &written, nullptr))
      return Failed(error);
    if (written == 0) return Failed(error, ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
  return true;
}

bool OutputFile::Sync(std::string& error) {
  if (!plain_) return true;
  if (!FlushFileBuffers(Handle(handle_))) return Failed(error);
  return true;
}

void OutputFile::Discard() {
  if (!IsOpen()) return;
  CloseHandle(Handle(handle_));
  handle_ = kNoHandle;
  bool ok = false;
  if (created_) DeleteFileW(Wide(path_, ok).c_str());
}

void ReportWriteFailuresAsErrors() {}  // Windows ends no process for a failed write
#endif
