/*
 * Checks the folders the program works out for itself: where it runs from, where pictures go, and
 * where textures are looked for. The texture cases are plain tables of strings, chosen by
 * platform, with no files involved. Outside Windows and macOS, a parameterized fixture also builds
 * a home folder for each case, points HOME and XDG_CONFIG_HOME into it and writes a user-dirs.dirs
 * before asking for the pictures folder. Those variables belong to the whole process, so the
 * fixture saves them first and puts them back afterwards.
 */
#include "app/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Going through u8string makes the path decode the bytes as UTF-8; a plain std::string would be
// read in the platform's narrow encoding, which on Windows need not be UTF-8.
fs::path Utf8Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The test program lies in the folder the seam names.
TEST(UserFolders, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(Utf8Path(folder).is_absolute()) << folder;
  EXPECT_TRUE(fs::is_regular_file(Utf8Path(folder) / ASCENTOR_TEST_PROGRAM)) << folder;
}

// This runs in the caller's own environment, so only the form of the answer is checked, not which
// folder it is.
TEST(UserFolders, PicturesFolderIsAnAbsolutePath) {
  const std::string folder = PicturesFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(Utf8Path(folder).is_absolute()) << folder;
}

// The texture folders of a program folder: the installed place first, its ".." steps taken off.
struct TextureCase {
  const char* program;
  const char* installed;
  // Compared as a whole, so order and number count: "/usr/bin" with "../share/ascentor" loses
  // "bin" to the "..", giving "/usr/share/ascentor", and then "/usr/bin" itself follows, spelled
  // as it was given.
  std::vector<std::string> expected;
};

TEST(UserFolders, TextureFoldersPutTheInstalledPlaceFirst) {
  const TextureCase cases[] = {
#ifdef _WIN32
      {"C:\\Apps\\Ascentor\\bin", "../share/ascentor",
       {"C:\\Apps\\Ascentor\\share\\ascentor", "C:\\Apps\\Ascentor\\bin"}},
      {"C:\\", "../share/ascentor", {"C:\\share\\ascentor", "C:\\"}},
      {"D:\\x\\bin\\", "..\\share\\ascentor", {"D:\\x\\share\\ascentor", "D:\\x\\bin\\"}},
#else
      {"/usr/bin", "../share/ascentor", {"/usr/share/ascentor", "/usr/bin"}},
      {"/opt/a b/bin", "../share/ascentor", {"/opt/a b/share/ascentor", "/opt/a b/bin"}},
      {"/usr/bin/", "../share/ascentor", {"/usr/share/ascentor", "/usr/bin/"}},
      {"/usr/lib/games/ascentor", "../../../share/ascentor",
       {"/usr/share/ascentor", "/usr/lib/games/ascentor"}},
      {"/bin", "../share/ascentor", {"/share/ascentor", "/bin"}},
      {"/", "../share/ascentor", {"/share/ascentor", "/"}},       // the root is its own parent
      {"/opt/x", "data", {"/opt/x/data", "/opt/x"}},             // below the program's folder
      {"/opt/x/bin", "../bin", {"/opt/x/bin"}},                  // the same folder once
      {"/opt/x", "", {"/opt/x"}},
#endif
      {"", "../share/ascentor", {""}},  // the platform did not say: the current folder
  };
  for (const TextureCase& c : cases)
    EXPECT_EQ(TextureFoldersOf(c.program, c.installed), c.expected)
        << c.program << " with " << c.installed;
}

#if !defined(_WIN32) && !defined(__APPLE__)
// The pictures folder as user-dirs.dirs names it, in a home of the test's own.
struct DirsCase {
  // Serves as both test name and folder name, so it must be unique and hold only characters
  // GoogleTest accepts.
  const char* name;
  const char* file;      // user-dirs.dirs, or null for none
  const char* expected;  // below the home folder when relative
  // XDG_CONFIG_HOME set to a relative path, which counts as unset: the file is read from
  // ~/.config then.
  bool relativeConfig = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DirsCase.
void PrintTo(const DirsCase& c, std::ostream* os) { *os << c.name; }

const DirsCase kDirs[] = {
    {"NoFile", nullptr, "Pictures"},
    {"FileWithoutTheLine", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "Pictures"},
    {"BelowHome", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
    {"Absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
    {"EscapedQuote", "XDG_PICTURES_DIR=\"$HOME/my \\\"shots\\\"\"\n", "my \"shots\""},
    {"LastLineWins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "b"},
    {"CommentIgnored", "# XDG_PICTURES_DIR=\"$HOME/no\"\n", "Pictures"},
    {"RelativeIgnored", "XDG_PICTURES_DIR=\"pics\"\n", "Pictures"},
    {"UnquotedIgnored", "XDG_PICTURES_DIR=$HOME/pics\n", "Pictures"},
    {"OtherVariableIgnored", "XDG_PICTURES_DIRS=\"$HOME/no\"\n", "Pictures"},
    {"RelativeConfigFolderIgnored", "XDG_PICTURES_DIR=\"$HOME/home-config\"\n", "home-config", true},
};

class UserDirs : public testing::TestWithParam<DirsCase> {
 protected:
  void SetUp() override {
    home_ = fs::path(testing::TempDir()) / ("user_folders_" + std::string(GetParam().name));
    // A file left by an interrupted run would otherwise spoil a case such as NoFile.
    fs::remove_all(home_);
    fs::create_directories(home_ / "config");
    fs::create_directories(home_ / ".config");
    // Both values must be kept before the first setenv, or TearDown would restore the test's own.
    Keep("HOME", oldHome_);
    Keep("XDG_CONFIG_HOME", oldConfig_);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", GetParam().relativeConfig ? "config" : (home_ / "config").c_str(), 1);
  }
  void TearDown() override {
    Restore("HOME", oldHome_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
    fs::remove_all(home_);
  }
  // An unset variable leaves the optional empty, which Restore turns back into unsetenv; one set
  // to an empty string stays set.
  static void Keep(const char* name, std::optional<std::string>& into) {
    if (const char* value = std::getenv(name)) into = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  fs::path home_;
  std::optional<std::string> oldHome_, oldConfig_;
};

TEST_P(UserDirs, NameThePicturesFolder) {
  // The relative case writes only below .config, so its answer shows that the fallback was read.
  const fs::path config = home_ / (GetParam().relativeConfig ? ".config" : "config");
  // The temporary stream closes at the end of this statement, so the text is on file before
  // PicturesFolder runs.
  if (GetParam().file) std::ofstream(config / "user-dirs.dirs") << GetParam().file;
  const fs::path expected = GetParam().expected[0] == '/' ? fs::path(GetParam().expected)
                                                          : home_ / GetParam().expected;
  EXPECT_EQ(PicturesFolder(), expected.string());
}

INSTANTIATE_TEST_SUITE_P(UserFolders, UserDirs, testing::ValuesIn(kDirs),
                         [](const testing::TestParamInfo<DirsCase>& info) {
                           return std::string(info.param.name);
                         });

#endif

}  // namespace
