// The real ascentor-sim process given inputs and outputs that fail: each failure is reported
// with a message and its status, never as a success. No root needed: a folder, a closed
// input, a connection reset part-way through the script, and /dev/full.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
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
// `addressSpace`, when not 0, limits the runner's memory (RLIMIT_AS, in bytes).
Outcome RunSim(const std::vector<std::string>& args, int input, int output,
               const std::function<void()>& feed = {}, rlim_t addressSpace = 0) {
  int errPipe[2];
  // Close-on-exec: the runner must hold no end but its own, or no end of input ever comes.
  EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (input >= 0) dup2(input, 0); else close(0);
    if (output >= 0) dup2(output, 1); else close(1);
    dup2(errPipe[1], 2);
    if (addressSpace != 0) {
      const rlimit limit{addressSpace, addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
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
  rlim_t addressSpace = 0;  // a memory limit for the runner, when not 0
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
    outcome = RunSim(args, input, output, {}, c.addressSpace);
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
        // Endless input with no line end: refused at the line limit, in little memory.
        IoCase{"ScriptIsEndlessZeroes", {"run", "/dev/zero", "--frames", "3"}, "/dev/null", "/dev/null", 2,
               "\"/dev/zero\": line 1: the line is longer than 65536 bytes", rlim_t(1) << 30},
        IoCase{"InputIsEndlessZeroes", {"run", "-", "--frames", "3"}, "/dev/zero", "/dev/null", 2,
               "standard input: line 1: the line is longer than 65536 bytes", rlim_t(1) << 30},
        IoCase{"RunOntoAFullDisk", {"run", "--frames", "100000"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"QuietRunOntoAFullDisk", {"run", "--frames", "3", "--quiet"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"PanelsOntoAFullDisk", {"panels"}, "/dev/null", "/dev/full", 1,
               "cannot write the output: No space left on device"},
        IoCase{"HelpOntoAFullDisk", {"--help"}, "/dev/null", "/dev/full", 1, "cannot write the output"}),
    [](const testing::TestParamInfo<IoCase>& info) { return std::string(info.param.name); });

// Bytes from outside (a script, a file name, an argument) in the runner's messages: shown as
// escapes, never written raw, so that a NUL cuts no message and no control byte reaches the
// terminal; a long run of them is cut.
struct BadBytesCase {
  const char* name;
  std::string script;                 // standard input
  std::vector<std::string> args;
  std::string shown;                  // what the message must hold
};

class BadBytes : public testing::TestWithParam<BadBytesCase> {};

// Plain text: printable ASCII, newlines, and well-formed UTF-8 of U+00A0 and above.
bool SafeText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) continue;
    if (c == 0xC3 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA9) {
      ++i;  // the one non-ASCII character the cases keep: é
      continue;
    }
    return false;
  }
  return true;
}

TEST_P(BadBytes, AreShownAsEscapes) {
  const BadBytesCase& c = GetParam();
  const std::string path = testing::TempDir() + "ascentor_bad_bytes.txt";
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, c.script.data(), c.script.size()), static_cast<ssize_t>(c.script.size()));
    close(fd);
  }
  const int input = Open(path.c_str(), O_RDONLY);
  const int output = Open("/dev/null", O_WRONLY);
  const Outcome outcome = RunSim(c.args, input, output);
  close(input);
  close(output);
  unlink(path.c_str());
  EXPECT_EQ(outcome.status, 2) << outcome.err;
  EXPECT_NE(outcome.err.find(c.shown), std::string::npos) << outcome.err;
  EXPECT_TRUE(SafeText(outcome.err)) << outcome.err;
  EXPECT_LT(outcome.err.size(), 600u) << outcome.err;
}

const std::vector<std::string> kRunInput = {"run", "-", "--frames", "3"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBytes,
    testing::Values(
        BadBytesCase{"Nul", std::string("1 keys \0Up\n", 11), kRunInput, R"(bad key "\x00Up")"},
        BadBytesCase{"EscapeSequence", "1 keys \x1b[31m\n", kRunInput, R"("\x1b[31m")"},
        BadBytesCase{"Delete", "1 go \x7f\n", kRunInput, R"("\x7f")"},
        BadBytesCase{"NotUtf8", "1 go \xff\xfe\n", kRunInput, R"("\xff\xfe")"},
        BadBytesCase{"C1Control", "1 go \xc2\x9b" "2J\n", kRunInput, R"("\xc2\x9b2J")"},
        BadBytesCase{"Surrogate", "1 go \xed\xa0\x80\n", kRunInput, R"("\xed\xa0\x80")"},
        BadBytesCase{"Overlong", "1 go \xc0\xaf\n", kRunInput, R"("\xc0\xaf")"},
        BadBytesCase{"Utf8IsKept", "1 go \xc3\xa9\n", kRunInput, "bad slider position \"\xc3\xa9\""},
        BadBytesCase{"QuoteAndBackslash", "1 go a\"b\\c\n", kRunInput, R"("a\"b\\c")"},
        BadBytesCase{"ControlInAWord", "1 go 2\x01" "3\n", kRunInput, R"("2\x013")"},
        BadBytesCase{"ManyNulsAreCut", "1 go " + std::string(1000, '\0') + "\n", kRunInput,
                     [] {
                       std::string shown = "\"";
                       for (int i = 0; i < 40; ++i) shown += R"(\x00)";
                       return shown + "...\" (1000 bytes)";
                     }()},
        BadBytesCase{"ScriptName", "", {"run", "no\x1b[2Jsuch"}, R"(script "no\x1b[2Jsuch")"},
        BadBytesCase{"UnknownCommand", "", {"r\x08un"}, R"(unknown command "r\x08un")"},
        BadBytesCase{"UnknownOption", "", {"run", "--\x07"}, R"(unknown option "--\x07")"},
        BadBytesCase{"ZeroesWithoutEnd", std::string(200000, '\0'), kRunInput,
                     "line 1: the line is longer than 65536 bytes"}),
    [](const testing::TestParamInfo<BadBytesCase>& info) { return std::string(info.param.name); });

}  // namespace
