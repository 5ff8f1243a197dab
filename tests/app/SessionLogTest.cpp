// The program's record and trace written to real files: failures kept and thrown at the frame
// loop's next point, the open range flushed to the file, and an end from another thread.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/session/FlushTimer.h"
#include "app/session/OutputFile.h"
#include "app/session/Script.h"
#include "app/session/ScriptKeys.h"
#include "app/session/SessionFiles.h"
#include "app/session/SessionLog.h"
#include "engine/KeyboardState.h"
#include "panel/StatusReport.h"

namespace {

constexpr int kUp = 200;
// The record's line for Up held over `frames`, in the recorder's own words for the key.
std::string UpHeld(const std::string& frames) { return frames + " keys " + KeyText(kUp) + "\n"; }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The record's lines after its first (the comment that says what it is).
std::string Lines(const std::string& record) { return record.substr(record.find('\n') + 1); }

class SessionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/session_log_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    ReportWriteFailuresAsErrors();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const char* name) const { return folder_ + "/" + name; }

  void Open(const std::optional<std::string>& record, const std::optional<std::string>& trace) {
    ProgramOptions options;
    options.record = record;
    options.trace = trace;
    std::string error;
    ASSERT_TRUE(files_.Open(options, error)) << error;
    ASSERT_TRUE(files_.Start(error)) << error;
  }

  // One frame, its keys polled at its start.
  static void Frame(SessionLog& log, std::int64_t frame, KeyboardState& keys) {
    log.FrameBegins(frame, keys);
    for (int code = 0; code < KeyboardState::kCodes; ++code) keys.Poll(code);
    log.FrameEnds(FrameResult{frame, report_, 0.0f, {}});
  }

  static const std::string report_;
  std::string folder_;
  SessionFiles files_;
};

// A status report as the panel shows one, each value " 0".
const std::string SessionLogTest::report_ = [] {
  std::string text;
  for (const auto& label : kStatusReportLabels)
    text += (text.empty() ? "" : "\r\n") + std::string(label) + " 0";
  return text;
}();

TEST_F(SessionLogTest, AFlushWritesTheOpenRangeSoFarAndTheRangeGoesOn) {
  Open(Path("record.txt"), std::nullopt);
  SessionLog log(files_);
  KeyboardState keys;
  keys.Press(kUp);
  for (std::int64_t f = 1; f <= 5; ++f) Frame(log, f, keys);
  EXPECT_EQ(Lines(Read(Path("record.txt"))), "");
  log.Flush();
  EXPECT_EQ(Lines(Read(Path("record.txt"))), UpHeld("1-5"));
  log.Flush();  // nothing new
  for (std::int64_t f = 6; f <= 8; ++f) Frame(log, f, keys);
  keys.Release(kUp);
  Frame(log, 9, keys);
  EXPECT_EQ(Lines(Read(Path("record.txt"))), UpHeld("1-5") + UpHeld("6-8"));
  std::string failure;
  EXPECT_TRUE(log.End(failure)) << failure;
  EXPECT_EQ(Lines(Read(Path("record.txt"))), UpHeld("1-5") + UpHeld("6-8") + "9 close-view\n");
}

// Another thread ends the session in the middle of the run: the record closes the view after
// the last frame traced, and nothing is written after it, whatever the loop does next.
TEST_F(SessionLogTest, EndingFromAnotherThreadLeavesARecordThatMatchesTheTrace) {
  Open(Path("record.txt"), Path("trace.txt"));
  SessionLog log(files_);
  KeyboardState keys;
  keys.Press(kUp);
  for (std::int64_t f = 1; f <= 10; ++f) Frame(log, f, keys);
  std::thread([&log] { log.EndNow(); }).join();
  for (std::int64_t f = 11; f <= 12; ++f) Frame(log, f, keys);
  log.Go(4);
  log.CloseView();
  std::string failure;
  EXPECT_TRUE(log.End(failure)) << failure;
  EXPECT_EQ(Lines(Read(Path("record.txt"))), UpHeld("1-10") + "10 close-view\n");
  const std::string trace = Read(Path("trace.txt"));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 10);
  EXPECT_EQ(trace.rfind("10\t", 0), std::string::npos);
  EXPECT_NE(trace.find("\n10\t"), std::string::npos);
}

// The loop runs while one thread flushes all the time and another ends the session part way:
// whenever the end comes, the record parses, closes the view after the last frame traced, and
// holds the keys of every frame up to it.
TEST_F(SessionLogTest, AnEndAtAnyMomentOfAFlushedRunLeavesARecordThatMatchesTheTrace) {
  Open(Path("record.txt"), Path("trace.txt"));
  SessionLog log(files_);
  std::atomic<bool> running{true};
  std::thread flusher([&] {
    while (running) log.Flush();
  });
  KeyboardState keys;
  std::thread ender;
  for (std::int64_t f = 1; f <= 3000; ++f) {
    if (f % 40 == 1) keys.Press(kUp);
    if (f % 40 == 25) keys.Release(kUp);
    if (f == 1500) ender = std::thread([&log] { log.EndNow(); });
    Frame(log, f, keys);
  }
  ender.join();
  running = false;
  flusher.join();

  std::ifstream in(Path("record.txt"));
  const Script script = ParseScript(in);
  ASSERT_FALSE(script.events.empty());
  const ScriptEvent& last = script.events.back();
  ASSERT_EQ(last.kind, ScriptEvent::Kind::CloseView);
  const std::string trace = Read(Path("trace.txt"));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), last.first);
  // Up held in frames 1-24 of every 40, in ranges that may be cut anywhere by the flushes.
  std::vector<bool> held(static_cast<std::size_t>(last.first) + 1, false);
  for (const ScriptEvent& event : script.events)
    if (event.kind == ScriptEvent::Kind::Keys)
      for (std::int64_t f = event.first; f <= event.last; ++f) {
        ASSERT_LE(f, last.first);
        ASSERT_FALSE(held[static_cast<std::size_t>(f)]) << "frame " << f << " written twice";
        held[static_cast<std::size_t>(f)] = true;
      }
  for (std::int64_t f = 1; f <= last.first; ++f)
    EXPECT_EQ(held[static_cast<std::size_t>(f)], f % 40 >= 1 && f % 40 <= 24) << "frame " << f;
}

// A write that fails in a window's event (a "Go" click) is not thrown there, through the window
// system, but at the frame loop's next point; End reports it too. A file size limit stands in
// for a full disk.
TEST_F(SessionLogTest, AFailureInAnEventEndsTheRunAtTheNextFrame) {
  Open(Path("record.txt"), std::nullopt);
  SessionLog log(files_);
  KeyboardState keys;
  Frame(log, 1, keys);
  rlimit before = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(Path("record.txt")) + 3);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  log.Go(12);  // "1 go 12" does not fit
  setrlimit(RLIMIT_FSIZE, &before);
  const std::string message =
      "cannot write the record file \"" + Path("record.txt") + "\": File too large";
  try {
    Frame(log, 2, keys);
    FAIL() << "no error";
  } catch (const SessionFileError& e) {
    EXPECT_EQ(e.what(), message);
  }
  std::string failure;
  EXPECT_FALSE(log.End(failure));
  EXPECT_EQ(failure, message);
  // Nothing was written after the gap.
  EXPECT_EQ(Lines(Read(Path("record.txt"))), "1 g");
}

// A trace that cannot take a line ends the run in that frame, and the record, written apart,
// is finished after the last frame traced.
TEST_F(SessionLogTest, AFailedTraceEndsTheRunWithTheRecordWhole) {
  Open(Path("record.txt"), std::string("/dev/full"));
  SessionLog log(files_);
  KeyboardState keys;
  keys.Press(kUp);
  EXPECT_THROW(Frame(log, 1, keys), SessionFileError);
  std::string failure;
  EXPECT_FALSE(log.End(failure));
  EXPECT_EQ(failure, "cannot write the trace file \"/dev/full\": No space left on device");
  EXPECT_EQ(Lines(Read(Path("record.txt"))), "0 close-view\n");
}

// A record that cannot take even its first line stops the run before it starts.
TEST_F(SessionLogTest, ARecordThatCannotBeginIsAnErrorAtOnce) {
  Open(std::string("/dev/full"), std::nullopt);
  EXPECT_THROW(SessionLog log(files_), SessionFileError);
}

}  // namespace

namespace {

// The flushes come on a thread of their own, again and again, and none after the end.
TEST(FlushTimer, CallsAgainAndAgainOnItsOwnThreadUntilItEnds) {
  std::atomic<int> calls{0};
  std::atomic<bool> elsewhere{true};
  const auto self = std::this_thread::get_id();
  {
    FlushTimer timer(std::chrono::milliseconds(1), [&] {
      if (std::this_thread::get_id() == self) elsewhere = false;
      ++calls;
    });
    for (int i = 0; i < 5000 && calls.load() < 5; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int atEnd = calls.load();
  EXPECT_GE(atEnd, 5);
  EXPECT_TRUE(elsewhere.load());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(calls.load(), atEnd);
}

}  // namespace
