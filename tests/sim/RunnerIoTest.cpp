// The real ascentor-sim process given inputs and outputs that fail: each failure is reported
// with a message and its status, never as a success. No root needed: a folder, a closed
// input, a connection reset part-way through the script, and /dev/full.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs ascentor-sim with `args`; `input` and `output` are the descriptors for its standard
// input and output (-1: closed), `feed` runs beside it.
Outcome RunSim(const std::vector<std::string>& args, int input, int output,
               const std::function<void()>& feed = {}) {
  int errPipe[2];
  // Close-on-exec: the runner must hold no end but its own, or no end of input ever comes.
  EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (input >= 0) dup2(input, 0); else close(0);
    if (output >= 0) dup2(output, 1); else close(1);
    dup2(errPipe[1], 2);
    std::vector<char*> argv;
    std::string program = ASCENTOR_SIM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  std::thread feeder(feed ? feed : [] {});
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) outcome.err.append(buffer, n);
  close(errPipe[0]);
  feeder.join();
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

int Open(const char* path, int flags) {
  const int fd = open(path, flags | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  return fd;
}

// A TCP connection on the loopback: the runner reads one end; the other sends the start of a
// script, waits, and resets the connection, so that the read after it fails.
struct ResetConnection {
  int reader = -1, writer = -1;
  ResetConnection() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener, 1), 0);
    EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    reader = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(connect(reader, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    writer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
  }
  void SendThenReset() {
    const std::string start = "1 go 2\n2 keys Up\n";
    EXPECT_EQ(write(writer, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const linger abort{1, 0};  // closing with no linger time sends a reset
    setsockopt(writer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(writer);
  }
  ~ResetConnection() { close(reader); }
};

struct IoCase {
  const char* name;
  std::vector<std::string> args;
  const char* input;   // "closed", "reset", or a path
  const char* output;  // a path
  int status;
  const char* message;
};

class RunnerIo : public testing::TestWithParam<IoCase> {};

TEST_P(RunnerIo, FailsWithItsStatusAndAMessage) {
  const IoCase& c = GetParam();
  std::vector<std::string> args = c.args;
  for (std::string& a : args)
    if (a == "DIR") a = testing::TempDir();
  const int output = Open(c.output, O_WRONLY);
  Outcome outcome;
  if (std::string(c.input) == "reset") {
    ResetConnection connection;
    outcome = RunSim(args, connection.reader, output, [&] { connection.SendThenReset(); });
  } else if (std::string(c.input) == "closed") {
    outcome = RunSim(args, -1, output);
  } else {
    const int input = Open(c.input, O_RDONLY);
    outcome = RunSim(args, input, output);
    close(input);
  }
  close(output);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  EXPECT_EQ(outcome.err.rfind("ascentor-sim", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerIo,
    testing::Values(
        IoCase{"ScriptIsAFolder", {"run", "DIR"}, "/dev/null", "/dev/null", 2, "it is a folder"},
        IoCase{"InputIsAFolder", {"run", "-"}, "/", "/dev/null", 2,
               "cannot read the script from standard input: Is a directory"},
        IoCase{"InputClosed", {"run", "-"}, "closed", "/dev/null", 2,
               "cannot read the script from standard input: Bad file descriptor"},
        IoCase{"InputResetPartWay", {"run", "-", "--frames", "5"}, "reset", "/dev/null", 2,
               "cannot read the script from standard input: Connection reset by peer"},
        IoCase{"RunOntoAFullDisk", {"run", "--frames", "100000"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"QuietRunOntoAFullDisk", {"run", "--frames", "3", "--quiet"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"PanelsOntoAFullDisk", {"panels"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"HelpOntoAFullDisk", {"--help"}, "/dev/null", "/dev/full", 1, "cannot write the output"}),
    [](const testing::TestParamInfo<IoCase>& info) { return std::string(info.param.name); });

}  // namespace
