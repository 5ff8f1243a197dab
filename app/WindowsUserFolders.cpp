#include "app/UserFolders.h"

#include <vector>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {
std::string Utf8(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, int(length), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
    folder = Utf8(path, wcslen(path));
  CoTaskMemFree(path);  // also when the call failed, as its documentation asks
  return folder;
}
}  // namespace

std::string ProgramFolder() {
  // Long paths need a larger buffer than MAX_PATH: grow it until the name fits.
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      std::wstring file(path.data(), n);
      const std::size_t slash = file.find_last_of(L"\\/");
      if (slash == std::wstring::npos) return {};
      // "C:\\ascentor.exe" lies in "C:\\", not in "C:", which names a folder of its own.
      const bool root = slash == 2 && file[1] == L':';
      return Utf8(file.data(), root ? slash + 1 : slash);
    }
    path.resize(path.size() * 2);
  }
}

std::string PicturesFolder() {
  // The spot of old, the root of drive C:, takes no new files from a standard user since
  // Windows Vista; the user's own Pictures folder does.
  std::string folder = KnownFolder(FOLDERID_Pictures);
  return folder.empty() ? KnownFolder(FOLDERID_Profile) : folder;
}
