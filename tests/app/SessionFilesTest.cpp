// The session's files opened, checked and emptied in their order, on the platform's own file
// system: one file under two names is refused, a refused run changes nothing and removes what
// it made, and nothing is emptied before Start.
#include "app/session/SessionFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class SessionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("session_files_test." + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
    Write(folder_ / "record.txt", "# kept\n");
    Write(folder_ / "trace.txt", "# kept too\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  void ExpectUntouched() const {
    EXPECT_EQ(Read(folder_ / "record.txt"), "# kept\n");
    EXPECT_EQ(Read(folder_ / "trace.txt"), "# kept too\n");
  }

  fs::path folder_;
};

// Each case names the record and the trace; `link` makes the second name first, when it can.
struct SameFileCase {
  const char* name;
  const char* record;
  const char* trace;
  std::function<bool(const fs::path&)> link;  // false: the file system has no such link
};

TEST_F(SessionFilesTest, OneFileUnderTwoNamesIsRefusedAndLeftAsItWas) {
  const SameFileCase cases[] = {
      {"the same name", "record.txt", "record.txt", {}},
      {"a name through the folder itself", "record.txt", "./record.txt", {}},
      {"a name through a sub-folder and back", "record.txt", "sub/../record.txt",
       [](const fs::path& f) { return fs::create_directory(f / "sub"); }},
      {"a hard link", "hard.txt", "record.txt",
       [](const fs::path& f) {
         std::error_code ec;
         fs::create_hard_link(f / "record.txt", f / "hard.txt", ec);
         return !ec;
       }},
      {"a symbolic link", "record.txt", "link.txt",
       [](const fs::path& f) {
         std::error_code ec;
         fs::create_symlink("record.txt", f / "link.txt", ec);
         return !ec;
       }},
  };
  for (const SameFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.link && !c.link(folder_)) {
      std::cout << "no " << c.name << " on this file system\n";
      continue;
    }
    ProgramOptions options;
    options.record = At(c.record);
    options.trace = At(c.trace);
    SessionFiles files;
    std::string error;
    EXPECT_FALSE(files.Open(options, error));
    EXPECT_NE(error.find("are the same file"), std::string::npos) << error;
    ExpectUntouched();
  }
}

TEST_F(SessionFilesTest, ARunRefusedChangesNothingAndRemovesTheFilesItMade) {
  ProgramOptions options;
  options.record = At("new.txt");
  options.trace = At("no/such/folder/trace.txt");
  SessionFiles files;
  std::string error;
  EXPECT_FALSE(files.Open(options, error));
  // The path is quoted as messages quote outside bytes (a Windows path's backslashes escaped).
  EXPECT_EQ(error.rfind("cannot write the trace file \"", 0), 0u) << error;
  EXPECT_NE(error.find("trace.txt\": "), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder_ / "new.txt"));
  ExpectUntouched();
}

TEST_F(SessionFilesTest, NothingIsEmptiedBeforeStartAndAbandonRemovesOnlyWhatOpenMade) {
  ProgramOptions options;
  options.record = At("record.txt");
  options.trace = At("made.txt");
  {
    SessionFiles files;
    std::string error;
    ASSERT_TRUE(files.Open(options, error)) << error;
    EXPECT_EQ(files.Record(), nullptr);  // no stream before Start
    ExpectUntouched();
    EXPECT_TRUE(fs::exists(folder_ / "made.txt"));
    files.Abandon();
  }
  ExpectUntouched();
  EXPECT_FALSE(fs::exists(folder_ / "made.txt"));
  {
    SessionFiles files;
    std::string error;
    ASSERT_TRUE(files.Open(options, error)) << error;
    ASSERT_TRUE(files.Start(error)) << error;
    ASSERT_NE(files.Record(), nullptr);
    *files.Record() << "written" << std::flush;
    // Readable as it grows, by another reader, while the writer still has it open.
    EXPECT_EQ(Read(folder_ / "record.txt"), "written");
  }
  EXPECT_EQ(Read(folder_ / "record.txt"), "written");
  EXPECT_EQ(Read(folder_ / "made.txt"), "");
}

#ifdef _WIN32
// Windows' lock belongs to the open file, not to the process, so a second writer is refused
// here within one test program too; the system does not say who holds it.
TEST_F(SessionFilesTest, AFileAnotherWriterHasOpenIsRefused) {
  ProgramOptions options;
  options.record = At("record.txt");
  SessionFiles first;
  std::string error;
  ASSERT_TRUE(first.Open(options, error)) << error;
  SessionFiles second;
  EXPECT_FALSE(second.Open(options, error));
  EXPECT_NE(error.find("another program is writing it"), std::string::npos) << error;
}
#endif

}  // namespace
