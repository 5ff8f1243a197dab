#include "engine/FileReplacement.h"

#include <algorithm>
#include <string>

#include <windows.h>

namespace {
// A replacement refused for a moment because another program has the target open or is
// replacing it too is tried again, every few milliseconds for up to a second by the clock: on a
// loaded machine the other side may hold the target for longer than any fixed number of tries.
constexpr ULONGLONG kMoveRetryForMs = 1000;
constexpr DWORD kMoveRetryMs = 5;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                    nullptr, 0);
  if (n <= 0) throw FileReplacementError("the file name is not valid UTF-8");
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* text, int length) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// The system's own words for an error code, as strerror gives them on POSIX systems.
[[noreturn]] void Fail(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length ? Utf8(text, int(length)) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  throw FileReplacementError(message);
}

bool Exists(const std::wstring& name) {
  return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteAll(HANDLE file, const std::vector<std::uint8_t>& bytes, DWORD& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
      return false;
    }
    done += written;
  }
  return true;
}
}  // namespace

void ReplaceFileContents(const std::string& target, const std::vector<std::uint8_t>& bytes,
                         const TemporaryName& names) {
  const std::wstring wideTarget = Wide(target);
  // CREATE_NEW makes the file new or fails; with FILE_FLAG_OPEN_REPARSE_POINT a symbolic link
  // or junction at the name is the thing opened, never what it points at.
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
       ++attempt) {
    temporary = Wide(names(target, attempt));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    // A folder at the name answers "access denied" rather than "exists".
    const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                       (error == ERROR_ACCESS_DENIED && Exists(temporary));
    if (!taken) Fail(error);
  }
  if (file == INVALID_HANDLE_VALUE) Fail(ERROR_FILE_EXISTS);

  DWORD error = ERROR_SUCCESS;
  const bool written = WriteAll(file, bytes, error);
  if (!CloseHandle(file) && written) error = GetLastError();
  if (error == ERROR_SUCCESS) {
    // Unlike rename() in the C run-time, MoveFileEx replaces an existing target, in one step
    // on the same volume.
    const ULONGLONG deadline = GetTickCount64() + kMoveRetryForMs;
    for (;;) {
      if (MoveFileExW(temporary.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = ERROR_SUCCESS;
        break;
      }
      error = GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
      const DWORD what = GetFileAttributesW(wideTarget.c_str());
      if (what != INVALID_FILE_ATTRIBUTES && (what & FILE_ATTRIBUTE_DIRECTORY)) break;  // for good
      if (GetTickCount64() >= deadline) break;
      Sleep(kMoveRetryMs);
    }
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temporary.c_str());
    Fail(error);
  }
}
