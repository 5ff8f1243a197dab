#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The operating system's requests that the program end: SIGINT, SIGTERM and SIGHUP on POSIX
// systems (each unless it was ignored when the program started, as nohup asks); Ctrl+C,
// Ctrl+Break, the console's closing, logoff and shutdown on Windows.
//
// A request is handed to the handler on a thread of the watcher's own, never inside a signal
// handler, so the handler may do whatever is safe from another thread (post an event to the
// program's thread). A request that comes before a handler is set is kept and handed over, on
// the setting thread, when one is. The handler is the orderly way out; the watcher is the last
// resort (a watchdog): if the program is still running `grace` after the first request (stuck
// in a long call, or with nothing to act on the request), or a second request comes, it ends
// the process itself, with a message and the status a shell gives a program that the signal
// ended (128 plus its number; Windows' Ctrl+C status there).
class StopSignals {
 public:
  virtual ~StopSignals() = default;
  // Replaces the handler; an empty one drops the requests. Returns once no call of the
  // previous handler runs any more.
  virtual void SetHandler(std::function<void()> handler) = 0;
  // Whether a stop has been requested.
  virtual bool Requested() const = 0;
  // Called on the watcher's thread just before it ends the process by force, while the
  // program's own thread may be anywhere: what must not be lost is written there. An empty
  // one calls nothing.
  virtual void SetLastWords(std::function<void()> lastWords) = 0;
};

// Catches the platform's stop requests for as long as the result lives; its destruction means
// that the program is ending in order, and puts the earlier handling back. One at a time.
// `program` starts the message of a forced end.
std::unique_ptr<StopSignals> CatchStopSignals(std::chrono::milliseconds grace,
                                              const std::string& program);
