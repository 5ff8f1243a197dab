// Recording a session and replaying it: the record, run again, gives the very same frames.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session/SessionRecorder.h"
#include "engine/KeyboardState.h"
#include "engine/RuntimeError.h"
#include "tools/sim/RandomUser.h"
#include "tools/sim/Simulation.h"

namespace {

Script Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// The runner's lines for a script; with `record`, the session is recorded there as well.
std::string Trace(const Script& script, std::optional<std::int64_t> frames,
                  std::ostream* record = nullptr) {
  Simulation sim(script, frames);
  std::ostringstream trace;
  FrameTrace lines(trace);
  sim.Program().AddObserver(lines);
  std::optional<SessionRecorder> recorder;
  if (record) {
    recorder.emplace(*record);
    sim.Record(*recorder);
  }
  sim.Run();
  return trace.str();
}

// The seeded random user, who closes the panel late on and ends with the view's close.
std::string RandomSession(std::uint64_t seed, std::int64_t frames) {
  return RandomUserScript({seed, frames, /*closesPanel=*/true, /*closesView=*/true});
}

TEST(Session, ARecordReplaysToTheSameFrames) {
  const Script original = Parse(
      "0 go 5\n"
      "1-30 keys Up\n"
      "20-40 keys Left,Home\n"   // overlapping the walk
      "25 sync 0\n"
      "60 sync 1\n"
      "90-92 keys Digit1\n"           // by hand while the trip runs
      "300 go 1\n"
      "310 sync 0\n"
      "500 close-panel\n"
      "501 go 20\n"              // nobody can click a closed panel
      "520-530 keys End\n"
      "600 close-view\n");
  std::ostringstream record;
  const std::string traced = Trace(original, std::nullopt, &record);
  ASSERT_EQ(std::count(traced.begin(), traced.end(), '\n'), 600);
  EXPECT_EQ(Trace(Parse(record.str()), std::nullopt), traced) << record.str();
  // The record says what was done, in the script's own words.
  for (const char* line : {"\n0 go 5\n", "\n1-19 keys Up\n", "\n20-25 keys Up,Left,Home\n",
                           "\n25 sync 0\n", "\n90-92 keys Digit1\n", "\n500 close-panel\n",
                           "\n520-530 keys End\n", "\n600 close-view\n"})
    EXPECT_NE(record.str().find(line), std::string::npos) << line << " in\n" << record.str();
  EXPECT_EQ(record.str().find(" go 20"), std::string::npos);
}

TEST(Session, ARandomUsersRecordReplaysToTheSameFrames) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const Script original = Parse(RandomSession(seed, 20000));
    std::ostringstream record;
    const std::string traced = Trace(original, std::nullopt, &record);
    EXPECT_EQ(Trace(Parse(record.str()), std::nullopt), traced) << "seed " << seed;
  }
}

TEST(Session, EscapeEndsTheRecordWhereItEndsTheLoop) {
  std::ostringstream record;
  const std::string traced = Trace(Parse("1 go 3\n40-45 keys Up\n44 keys Escape\n"), std::nullopt, &record);
  EXPECT_EQ(std::count(traced.begin(), traced.end(), '\n'), 43);
  EXPECT_NE(record.str().find("\n40-43 keys Up\n44 keys Escape,Up\n"), std::string::npos)
      << record.str();
  EXPECT_EQ(Trace(Parse(record.str()), std::nullopt), traced);
}

// An observer that raises a run-time error in the middle of a frame, as a failing engine would.
struct FailAt : FrameObserver {
  std::int64_t frame;
  explicit FailAt(std::int64_t f) : frame(f) {}
  void FrameEnds(const FrameResult& r) override {
    if (r.frame == frame) throw RuntimeError("the engine failed");
  }
};

TEST(Session, ARunTimeErrorKeepsWhatWasRecorded) {
  std::ostringstream record;
  try {
    Simulation sim(Parse("1-100 keys Up\n"), 200);
    SessionRecorder recorder(record);
    sim.Record(recorder);
    FailAt fail(50);
    sim.Program().AddObserver(fail);
    sim.Run();
    FAIL() << "no error";
  } catch (const RuntimeError&) {
  }
  // The keys were still held when the error came: their range is written up to that frame.
  EXPECT_NE(record.str().find("\n1-50 keys Up\n"), std::string::npos) << record.str();
}

// Closes the record's open range at every frame end that `due` picks, and keeps the record as
// it stood then: what a process killed just after that flush leaves behind.
struct FlushAt : FrameObserver {
  SessionRecorder& recorder;
  const std::ostringstream& record;
  std::int64_t every;
  std::vector<std::pair<std::int64_t, std::string>> cuts;  // frame, record at that frame
  FlushAt(SessionRecorder& r, const std::ostringstream& text, std::int64_t n)
      : recorder(r), record(text), every(n) {}
  void FrameEnds(const FrameResult& result) override {
    if (result.frame % every != 0) return;
    recorder.CloseOpenRange();
    cuts.emplace_back(result.frame, record.str());
  }
};

// Every record cut short right after a flush replays the frames up to it, keys held across the
// cut included, and nothing is written twice: the whole record still replays the whole run.
TEST(Session, ARecordCutAfterAnyFlushReplaysTheFramesUpToIt) {
  for (const std::int64_t every : {1, 7, 30}) {
    const Script original = Parse(RandomSession(4, 1500));
    const std::string traced = Trace(original, std::nullopt);
    std::ostringstream record;
    std::vector<std::pair<std::int64_t, std::string>> cuts;
    {
      Simulation sim(original);
      SessionRecorder recorder(record);
      sim.Record(recorder);
      FlushAt flush(recorder, record, every);
      sim.Program().AddObserver(flush);
      sim.Run();
      cuts = flush.cuts;
    }
    ASSERT_GT(cuts.size(), 40u);
    for (std::size_t i = 0; i < cuts.size(); i += cuts.size() / 40) {
      const auto& [frame, text] = cuts[i];
      const std::string prefix = Trace(Parse(text), frame);
      std::size_t end = 0;
      for (std::int64_t n = 0; n < frame; ++n) end = traced.find('\n', end) + 1;
      ASSERT_EQ(prefix, traced.substr(0, end)) << "flushed every " << every << ", cut at " << frame;
    }
    EXPECT_EQ(Trace(Parse(record.str()), std::nullopt), traced) << "flushed every " << every;
  }
}

// A stop that a recorder does not hear as the view's close (a failure, a forced end): EndHere
// closes the view after the last frame that ended, so that the record replays exactly those
// frames and ends the run itself.
struct EndCase {
  const char* name;
  const char* script;
  std::int64_t failAfter;  // the frame whose end, or (when negative) whose begin, fails
  const char* tail;        // how the record ends
};

struct FailBefore : FrameObserver {
  std::int64_t frame;
  explicit FailBefore(std::int64_t f) : frame(f) {}
  void FrameBegins(std::int64_t f, const KeyboardState&) override {
    if (f == frame) throw RuntimeError("the engine failed");
  }
};

TEST(Session, EndHereClosesTheViewAfterTheLastFrameThatEnded) {
  const EndCase cases[] = {
      {"a key held through the end", "1 go 3\n10-400 keys Up\n", 50, "\n10-50 keys Up\n50 close-view\n"},
      {"nothing held", "1 go 3\n10-20 keys Up\n", 50, "\n10-20 keys Up\n50 close-view\n"},
      // Polled in a frame that never ended: not in the record, which stays in frame order.
      {"keys first polled in the failing frame", "1 go 3\n51-60 keys Left\n", -51, "\n1 go 3\n50 close-view\n"},
      {"a range reaching into the failing frame", "40-60 keys Left\n", -51, "\n40-50 keys Left\n50 close-view\n"},
      {"ended by Escape already", "30-40 keys Escape\n", -1000, "\n30 keys Escape\n"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream trace;
    std::ostringstream record;
    {
      Simulation sim(Parse(c.script), 1000);
      FrameTrace lines(trace);
      sim.Program().AddObserver(lines);
      SessionRecorder recorder(record);
      sim.Record(recorder);
      FailAt failEnd(c.failAfter);
      FailBefore failBegin(-c.failAfter);
      sim.Program().AddObserver(failEnd);
      sim.Program().AddObserver(failBegin);
      try {
        sim.Run();
      } catch (const RuntimeError&) {
      }
      recorder.EndHere();
      recorder.EndHere();  // once only
    }
    const std::string text = record.str();
    ASSERT_GE(text.size(), std::string(c.tail).size());
    EXPECT_EQ(text.substr(text.size() - std::string(c.tail).size()), c.tail) << text;
    const Script replay = Parse(text);
    EXPECT_TRUE(EndsTheRun(replay));
    EXPECT_EQ(Trace(replay, std::nullopt), trace.str()) << text;
  }
}

TEST(SessionRecorder, AKeyTappedBetweenTwoPollsIsRecordedForThePollThatSawIt) {
  std::ostringstream record;
  KeyboardState keys;
  {
    SessionRecorder recorder(record);
    keys.Press(200);
    keys.Release(200);  // up again before the frame polled it: the poll still sees it
    recorder.FrameBegins(1, keys);
    EXPECT_TRUE(keys.Poll(200));
    recorder.FrameBegins(2, keys);
  }
  EXPECT_NE(record.str().find("\n1 keys Up\n"), std::string::npos) << record.str();
  EXPECT_EQ(record.str().find("2 keys"), std::string::npos) << record.str();
}

TEST(SessionRecorder, EventsComeInFrameOrderBetweenHeldKeys) {
  std::ostringstream record;
  KeyboardState keys;
  {
    SessionRecorder recorder(record);
    keys.Press(199);
    for (std::int64_t frame = 1; frame <= 6; ++frame) {
      recorder.FrameBegins(frame, keys);
      recorder.FrameEnds(FrameResult{frame, std::string(), 0, {}});
      if (frame == 3) recorder.Go(7);
    }
  }
  EXPECT_NE(record.str().find("\n1-3 keys Home\n3 go 7\n4-6 keys Home\n"), std::string::npos)
      << record.str();
  EXPECT_NO_THROW(Parse(record.str()));
}

// A flush in the middle of a frame writes the frames that have ended, not the one under way:
// a session ended before that frame ends then closes the view after the last one, in order.
TEST(SessionRecorder, AFlushWritesOnlyTheFramesThatEnded) {
  std::ostringstream record;
  KeyboardState keys;
  SessionRecorder recorder(record);
  keys.Press(200);
  recorder.FrameBegins(1, keys);
  recorder.FrameEnds(FrameResult{1, std::string(), 0, {}});
  keys.Release(200);
  keys.Press(203);
  recorder.FrameBegins(2, keys);  // frame 2 under way
  recorder.CloseOpenRange();
  recorder.CloseOpenRange();
  const std::string atFlush = record.str();
  recorder.EndHere();
  EXPECT_EQ(atFlush.substr(atFlush.find('\n') + 1), "1 keys Up\n");
  EXPECT_EQ(record.str().substr(record.str().find('\n') + 1), "1 keys Up\n1 close-view\n");
  EXPECT_NO_THROW(Parse(record.str()));
}

TEST(SessionRecorder, ASecondPanelCloseAndALaterSyncAreNotRecorded) {
  std::ostringstream record;
  {
    SessionRecorder recorder(record);
    recorder.Sync(0);
    recorder.ClosePanel();
    recorder.Sync(1);  // the closed panel's box goes back to ticked: nobody did that
    recorder.ClosePanel();
  }
  EXPECT_EQ(record.str().substr(record.str().find('\n') + 1), "0 sync 0\n0 close-panel\n");
}

}  // namespace
