// The Windows form of StopSignals: a console control handler. Windows calls it on a thread it
// makes for each event, so the handler is called there directly; for the console's closing,
// logoff and shutdown the system ends the process once the control handler returns, so that
// waits, up to the grace, for the program to end by itself.
#ifdef _WIN32
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "app/StopSignals.h"

namespace {

// What the system's threads share with the program's; it outlives every object.
struct ConsoleState {
  std::mutex mutex;
  std::condition_variable ended;
  bool installed = false;
  bool ending = false;  // the object is gone: the program ends in order
  int requests = 0;
  std::chrono::milliseconds grace{0};
  std::string program;
  std::function<void()> handler;
  std::function<void()> lastWords;
};

ConsoleState& State() {
  static ConsoleState* state = new ConsoleState;  // never destroyed: a late event may read it
  return *state;
}

// What Windows reports for a console program that Ctrl+C ended.
constexpr int kControlCStatus = static_cast<int>(0xC000013AL);

[[noreturn]] void ForceEnd(const ConsoleState& state, const char* what) {
  if (state.lastWords) state.lastWords();
  std::fprintf(stderr, "%s: %s within %lld ms of a console stop event: ending it now\n",
               state.program.c_str(), what, static_cast<long long>(state.grace.count()));
  std::fflush(stderr);
  std::_Exit(kControlCStatus);
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  ConsoleState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (!state.installed) return FALSE;
  if (++state.requests > 1) ForceEnd(state, "was asked to stop a second time");
  if (state.handler) state.handler();
  if (!state.ended.wait_for(lock, state.grace, [&] { return state.ending; }))
    ForceEnd(state, "did not end");
  return TRUE;
}

class WindowsStopSignals : public StopSignals {
 public:
  WindowsStopSignals(std::chrono::milliseconds grace, const std::string& program) {
    ConsoleState& state = State();
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      if (state.installed) throw std::logic_error("stop signals are already being caught");
      state.installed = true;
      state.ending = false;
      state.requests = 0;
      state.grace = grace;
      state.program = program;
    }
    if (!SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.installed = false;
      throw std::runtime_error("cannot watch for console stop events");
    }
  }

  ~WindowsStopSignals() override {
    ConsoleState& state = State();
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    std::lock_guard<std::mutex> lock(state.mutex);
    state.installed = false;
    state.ending = true;
    state.handler = {};
    state.lastWords = {};
    state.ended.notify_all();
  }

  void SetHandler(std::function<void()> handler) override {
    ConsoleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.handler = std::move(handler);
    if (state.handler && state.requests > 0) state.handler();
  }

  void SetLastWords(std::function<void()> lastWords) override {
    ConsoleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lastWords = std::move(lastWords);
  }

  bool Requested() const override {
    ConsoleState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.requests > 0;
  }
};

}  // namespace

std::unique_ptr<StopSignals> CatchStopSignals(std::chrono::milliseconds grace,
                                              const std::string& program) {
  return std::make_unique<WindowsStopSignals>(grace, program);
}
#endif
