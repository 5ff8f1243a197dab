// The POSIX form of StopSignals: the signal handler writes the signal's number into a pipe (the
// self-pipe technique), and a thread of its own reads it and does the rest.
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/StopSignals.h"

namespace {

// The position of a signal here is also its index in previous_ and caught_.
constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr unsigned char kQuit = 0;  // no signal has number 0: the watcher is to end

const char* SignalName(int number) {
  switch (number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a stop signal";
  }
}

// The write end, for the signal handler; -1 while no watcher runs.
std::atomic<int> signalPipe{-1};

// Runs inside whatever code the signal interrupted, so it keeps to calls that are allowed there:
// an atomic load and write(). errno is put back because write() may change it just before the
// interrupted code reads it.
extern "C" void OnStopSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  const int fd = signalPipe.load();
  if (fd >= 0) {
    // Non-blocking: a full pipe already holds more requests than are needed.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved;
}

// Ties one pipe, one watcher thread and the signal dispositions to the object's life. Requests
// travel from OnStopSignal through the pipe to Watch, which calls the handler or, as the last
// resort, ForceEnd.
class PosixStopSignals : public StopSignals {
 public:
  // The signal handlers are installed last, when the pipe is published and its reader has been
  // started, so no caught signal finds them missing.
  PosixStopSignals(std::chrono::milliseconds grace, std::string program)
      : grace_(grace), program_(std::move(program)) {
    if (pipe2(fds_.data(), O_CLOEXEC) != 0)
      throw std::runtime_error(std::string("cannot watch for stop signals: ") +
                               std::strerror(errno));
    fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
    int expected = -1;
    // Claims the one process-wide slot: -1 means free. The pipe is closed by hand because a
    // constructor that throws gets no destructor call.
    if (!signalPipe.compare_exchange_strong(expected, fds_[1])) {
      close(fds_[0]);
      close(fds_[1]);
      throw std::logic_error("stop signals are already being caught");
    }
    watcher_ = std::thread([this] { Watch(); });
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls that can be restarted resume instead of failing
    // with EINTR in the program's threads.
    action.sa_flags = SA_RESTART;
    // A signal ignored from the start stays ignored: that is what nohup, or a shell starting
    // a job in the background, asked for.
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      sigaction(kStopSignals[i], nullptr, &previous_[i]);
      caught_[i] = previous_[i].sa_handler != SIG_IGN;
      if (caught_[i]) sigaction(kStopSignals[i], &action, nullptr);
    }
  }

  // Takes things down in the reverse order: the earlier dispositions come back first, then the
  // watcher is told to quit and joined, and only then are the descriptors withdrawn and closed,
  // since Watch reads from the pipe until it returns.
  ~PosixStopSignals() override {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
      if (caught_[i]) sigaction(kStopSignals[i], &previous_[i], nullptr);
    const unsigned char quit = kQuit;
    while (write(fds_[1], &quit, 1) < 0 && errno == EINTR) {
    }
    watcher_.join();
    signalPipe.store(-1);
    close(fds_[0]);
    close(fds_[1]);
  }

  // The handler is called with mutex_ held, here and in Watch. That makes replacing it wait for a
  // running call, and it means that a handler must not call SetHandler itself.
  void SetHandler(std::function<void()> handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
    if (handler_ && requested_.load()) handler_();
  }

  bool Requested() const override { return requested_.load(); }

  // Has a mutex of its own, so a handler stuck inside SetHandler, holding mutex_, cannot keep
  // ForceEnd from the last words.
  void SetLastWords(std::function<void()> lastWords) override {
    std::lock_guard<std::mutex> lock(lastWordsMutex_);
    lastWords_ = std::move(lastWords);
  }

 private:
  // Waits without limit until the first request, then only up to the deadline. The handler runs on
  // this same thread, so neither the deadline nor a second request is looked at until it returns.
  void Watch() {
    int first = 0;
    std::chrono::steady_clock::time_point deadline;
    for (;;) {
      int timeout = -1;
      if (first) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) ForceEnd(first, "did not end");
        // The cast drops the fraction, so one is added to wake past the deadline and not just
        // short of it: 1999.6 ms left becomes 1999, then 2000.
        timeout = int(left.count()) + 1;
      }
      pollfd watched = {fds_[0], POLLIN, 0};
      const int ready = poll(&watched, 1, timeout);
      if (ready <= 0) continue;  // a timeout is seen above; EINTR is harmless
      unsigned char byte = 0;
      const ssize_t got = read(fds_[0], &byte, 1);
      if (got != 1) continue;
      // Tested before the second-request check, so an orderly end during the grace period is not
      // taken for another signal.
      if (byte == kQuit) return;
      if (first) ForceEnd(first, "was asked to stop a second time");
      first = byte;
      deadline = std::chrono::steady_clock::now() + grace_;
      // Set before the lock is taken, so a request cannot fall between the two threads: either
      // SetHandler sees the flag or the call below sees the new handler. Both can happen, so one
      // request may reach a handler twice.
      requested_.store(true);
      std::lock_guard<std::mutex> lock(mutex_);
      if (handler_) handler_();
    }
  }

  // Leaves through _Exit, which runs no destructors or atexit functions that other threads could
  // still be in the way of; hence the explicit flush. SIGTERM, number 15, gives status 143.
  [[noreturn]] void ForceEnd(int number, const char* what) {
    {
      std::lock_guard<std::mutex> lock(lastWordsMutex_);
      if (lastWords_) lastWords_();
    }
    std::fprintf(stderr, "%s: %s within %lld ms of %s: ending it now\n", program_.c_str(), what,
                 static_cast<long long>(grace_.count()), SignalName(number));
    std::fflush(stderr);
    std::_Exit(128 + number);
  }

  const std::chrono::milliseconds grace_;
  const std::string program_;
  std::array<int, 2> fds_ = {-1, -1};
  std::array<struct sigaction, kStopSignals.size()> previous_ = {};
  std::array<bool, kStopSignals.size()> caught_ = {};
  std::thread watcher_;
  std::mutex mutex_;
  std::function<void()> handler_;
  // Goes from false to true once and is not reset, so a handler set later is still called.
  std::atomic<bool> requested_{false};
  std::mutex lastWordsMutex_;
  std::function<void()> lastWords_;
};

}  // namespace

// Throws std::runtime_error when the pipe cannot be made and std::logic_error while an earlier
// result is still alive.
std::unique_ptr<StopSignals> CatchStopSignals(std::chrono::milliseconds grace,
                                              const std::string& program) {
  return std::make_unique<PosixStopSignals>(grace, program);
}
#endif
