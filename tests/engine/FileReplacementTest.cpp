#include "engine/FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// bytes rather than raising an error.
Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// when Write returns.
void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// A folder of its own for each test and process (builds tested side by side share the temporary
// folder), holding the target "shot.bmp".
class Replacement : public testing::Test {
 protected:
  Replacement() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "file_replacement_" + std::to_string(ProcessId()) + "_" +
                       test->test_suite_name() + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold slashes
    folder_ = fs::path(testing::TempDir()) / name;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~Replacement() override { fs::remove_all(folder_); }

  std::string Target() const { return (folder_ / "shot.bmp").string(); }
  // Everything in the folder but the target: a temporary file left behind would show here.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename() != "shot.bmp") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(Replacement, WritesANewFileAndLeavesNothingBeside) {
  ReplaceFileContents(Target(), {1, 2, 3});
  EXPECT_EQ(Read(Target()), (Bytes{1, 2, 3}));
  EXPECT_TRUE(Others().empty());
}

// F1 pressed twice: the second picture stands in the place of the first, also on Windows,
// whose C run-time refuses to rename onto an existing file.
TEST_F(Replacement, ASecondWriteReplacesTheFirst) {
  // The first contents are longer, so writing over them without truncation would leave 998 old
  // bytes behind the new two.
  ReplaceFileContents(Target(), Bytes(1000, 7));
  ReplaceFileContents(Target(), {9, 8});
  EXPECT_EQ(Read(Target()), (Bytes{9, 8}));
  EXPECT_TRUE(Others().empty());
}

TEST_F(Replacement, TemporaryNamesAreBesideTheTargetAndDiffer) {
  const std::string a = RandomTemporaryName(Target(), 0);
  const std::string b = RandomTemporaryName(Target(), 1);
  EXPECT_NE(a, b);
  // Starting with the target's full path puts the temporary file in the same folder, so moving it
  // onto the target need not cross file systems.
  EXPECT_EQ(a.rfind(Target() + ".", 0), 0u) << a;
  EXPECT_EQ(a.substr(a.size() - 5), ".part") << a;
}

// What another program, or an attacker, may have put at the name a temporary file would get.
enum class Planted { OtherInstancesFile, Folder, LinkToAFile, DanglingLink };

struct PlantedCase {
  const char* name;
  Planted what;
};

// Replacement already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AtTheTemporaryName : public Replacement, public testing::WithParamInterface<PlantedCase> {};

TEST_P(AtTheTemporaryName, IsLeftAloneAndAnotherNameIsUsed) {
  const fs::path taken = folder_ / "shot.bmp.taken.part";
  const fs::path victim = folder_ / "victim";
  Write(victim, {42});
  switch (GetParam().what) {
    case Planted::OtherInstancesFile: Write(taken, {5, 5}); break;
    case Planted::Folder: fs::create_directory(taken); break;
    case Planted::LinkToAFile: fs::create_symlink(victim, taken); break;
    case Planted::DanglingLink: fs::create_symlink(folder_ / "nowhere", taken); break;
  }
  std::vector<std::string> tried;
  // Attempt 0 gets the occupied name and later attempts a free one, so success on the second try
  // leaves exactly two entries in tried.
  ReplaceFileContents(Target(), {1, 2, 3}, [&](const std::string& target, int attempt) {
    tried.push_back(attempt == 0 ? taken.string() : target + ".free.part");
    return tried.back();
  });
  EXPECT_EQ(tried.size(), 2u);
  EXPECT_EQ(Read(Target()), (Bytes{1, 2, 3}));
  EXPECT_EQ(Read(victim), (Bytes{42})) << "followed the link";
  // Opening a dangling link for ordinary creation would make the file it points at, so this path
  // must stay absent.
  EXPECT_FALSE(fs::exists(folder_ / "nowhere")) << "created the link's target";
  // symlink_status looks at the link itself; exists(taken) would follow a dangling link and report
  // false.
  EXPECT_TRUE(fs::exists(fs::symlink_status(taken))) << "removed what was planted";
  if (GetParam().what == Planted::OtherInstancesFile) {
    EXPECT_EQ(Read(taken), (Bytes{5, 5}));
  }
  if (GetParam().what == Planted::Folder) {
    EXPECT_TRUE(fs::is_directory(taken));
  }
  EXPECT_FALSE(fs::exists(folder_ / "shot.bmp.free.part"));
}

const PlantedCase kPlanted[] = {
    {"OtherInstancesFile", Planted::OtherInstancesFile},
    {"Folder", Planted::Folder},
#ifndef _WIN32  // making symbolic links there needs a privilege a test cannot count on
    {"LinkToAFile", Planted::LinkToAFile},
    {"DanglingLink", Planted::DanglingLink},
#endif
};

INSTANTIATE_TEST_SUITE_P(Planted, AtTheTemporaryName, testing::ValuesIn(kPlanted),
                         [](const testing::TestParamInfo<PlantedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Replacement, EveryNameTakenIsAFailureThatChangesNothing) {
  const fs::path taken = folder_ / "taken.part";
  fs::create_directory(taken);
  Write(Target(), {4});
  int attempts = 0;
  EXPECT_THROW(ReplaceFileContents(Target(), {1},
                                   [&](const std::string&, int) {
                                     ++attempts;
                                     return taken.string();
                                   }),
               FileReplacementError);
  // The same occupied name is offered each time, so the call can end only by running out of
  // attempts.
  EXPECT_EQ(attempts, kTemporaryNameAttempts);
  EXPECT_EQ(Read(Target()), (Bytes{4}));
}

TEST_F(Replacement, AFolderAtTheTargetIsAFailureAndLeavesNothingBehind) {
  fs::create_directory(Target());
  try {
    ReplaceFileContents(Target(), {1});
    FAIL() << "replaced a folder";
  } catch (const FileReplacementError& e) {
    EXPECT_GT(std::string(e.what()).size(), 5u) << "no reason given";
  }
  EXPECT_TRUE(fs::is_directory(Target()));
  EXPECT_TRUE(Others().empty());
}

TEST_F(Replacement, AMissingFolderIsAFailure) {
  EXPECT_THROW(ReplaceFileContents((folder_ / "missing" / "shot.bmp").string(), {1}),
               FileReplacementError);
  // Also shows that the missing folder was not created on the way.
  EXPECT_TRUE(Others().empty());
}

// Two programs with F1 held, writing into one pictures folder: neither reports a failure, and
// the file is always one of their pictures whole.
TEST_F(Replacement, TwoWritersAtOnceNeverDisturbEachOther) {
  // Different lengths and fill bytes make a mixture of the two pictures recognisable.
  const Bytes first(3000, 1), second(5000, 2);
  std::atomic<int> failures{0};
  std::string lastFailure;
  auto writer = [&](const Bytes& picture) {
    for (int i = 0; i < 200; ++i) {
      try {
        ReplaceFileContents(Target(), picture);
      } catch (const FileReplacementError& e) {
        // Only the thread that raises the count from 0 stores its message, so the plain string has
        // a single writer; it is read after both joins.
        if (failures++ == 0) lastFailure = e.what();
      }
    }
  };
  std::thread a(writer, std::cref(first)), b(writer, std::cref(second));
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0) << lastFailure;
  const Bytes now = Read(Target());
  EXPECT_TRUE(now == first || now == second) << now.size() << " bytes";
  EXPECT_TRUE(Others().empty());
}

#ifndef _WIN32
// The same with two processes, as two instances of the program are: each draws its temporary
// names from its own random source.
TEST_F(Replacement, TwoProgramsAtOnceNeverDisturbEachOther) {
  const Bytes pictures[2] = {Bytes(3000, 1), Bytes(5000, 2)};
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      int failures = 0;
      for (int n = 0; n < 300; ++n) {
        try {
          ReplaceFileContents(Target(), pictures[i]);
        } catch (const FileReplacementError&) {
          ++failures;
        }
      }
      // _exit ends the child without running the fixture's destructor, which would delete the
      // folder while the other process may still be writing, and without flushing output buffers
      // copied from the parent.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so WIFEXITED is checked before the status is
    // read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  const Bytes now = Read(Target());
  EXPECT_TRUE(now == pictures[0] || now == pictures[1]) << now.size() << " bytes";
  EXPECT_TRUE(Others().empty());
}
#endif

}  // namespace
