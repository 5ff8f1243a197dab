// The real ascentor-sim process given inputs and outputs that fail: each failure is reported
// with a message and its status, never as a success: a folder, a closed input, a connection
// reset part-way through the script, endless input, /dev/full, a file-size limit, and (as
// root only) a tiny tmpfs.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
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
// `inChild` runs in the child just before the runner starts (limits, mounts, other outputs).
Outcome RunSim(const std::vector<std::string>& args, int input, int output,
               const std::function<void()>& feed = {}, const std::function<void()>& inChild = {}) {
  int errPipe[2];
  // Close-on-exec: the runner must hold no end but its own, or no end of input ever comes.
  EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (input >= 0) dup2(input, 0); else close(0);
    if (output >= 0) dup2(output, 1); else close(1);
    dup2(errPipe[1], 2);
    if (inChild) inChild();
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

// A build without Qt has a runner whose chart says it is not there.
#ifdef ASCENTOR_HAVE_CHART
constexpr bool kChartBuilt = true;
#else
constexpr bool kChartBuilt = false;
#endif
#define SKIP_WITHOUT_CHART() \
  if (!kChartBuilt) GTEST_SKIP() << "this build draws no chart"

// AddressSanitizer reserves terabytes of address space for its shadow: a runner built with it
// cannot start under an address-space limit, and a test of memory then runs without one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimits = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimits = false;
#else
constexpr bool kAddressSpaceLimits = true;
#endif
#else
constexpr bool kAddressSpaceLimits = true;
#endif

void LimitAddressSpace(rlim_t bytes) {
  if (!kAddressSpaceLimits) return;
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

// A name in the temporary folder for this process alone: builds side by side run these tests
// at the same moment.
std::string Scratch(const std::string& name) {
  return testing::TempDir() + "ascentor_" + name + "_" + std::to_string(getpid());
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
    outcome = RunSim(args, input, output, {}, [&] {
      if (c.addressSpace != 0) LimitAddressSpace(c.addressSpace);
    });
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
        IoCase{"QuietRunOntoAFullDisk", {"run", "--frames", "3", "--quiet"}, "/dev/null", "/dev/full", 1,
               "cannot write the output to standard output: No space left on device"},
        IoCase{"HelpOntoAFullDisk", {"--help"}, "/dev/null", "/dev/full", 1,
               "cannot write the output to standard output: No space left on device"},
        IoCase{"CommandHelpOntoAFullDisk", {"run", "--help"}, "/dev/null", "/dev/full", 1,
               "cannot write the output to standard output: No space left on device"}),
    [](const testing::TestParamInfo<IoCase>& info) { return std::string(info.param.name); });

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  close(fd);
  return bytes;
}

// Where a write fails: /dev/full as standard output; a file-size limit (RLIMIT_FSIZE, with
// SIGXFSZ ignored so that the write reports EFBIG); a tmpfs of 16 KiB mounted over the folder
// in a mount namespace of the runner's own (root only; skipped otherwise).
enum class Sink { DevFull, SizeLimit, SmallTmpfs };

struct WriteCase {
  const char* name;
  Sink sink;
  std::vector<std::string> args;  // "OUT.svg", "OUT.png": the chart's file in the case's folder
  bool toStandardOutput;          // run and panels; a chart writes OUT
  const char* why;                // the OS error the message gives
};

class WriteFailure : public testing::TestWithParam<WriteCase> {};

// Every write that fails ends the run with status 1 and a message naming the file and the
// reason; a chart that fails leaves nothing in its folder, no temporary file either.
TEST_P(WriteFailure, IsStatusOneWithTheFileAndTheReason) {
  const WriteCase& c = GetParam();
  if (c.sink == Sink::SmallTmpfs && geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  if (!c.toStandardOutput) SKIP_WITHOUT_CHART();
  const std::string folder = Scratch(std::string("write_") + c.name);
  mkdir(folder.c_str(), 0755);
  for (const std::string& name : FolderEntries(folder)) unlink((folder + "/" + name).c_str());
  std::string chart;
  std::vector<std::string> args = c.args;
  for (std::string& a : args)
    if (a.rfind("OUT", 0) == 0) a = chart = folder + "/chart" + a.substr(3);
  // After the runner ends, the tmpfs case lists its folder from inside the namespace, where
  // the tmpfs is, onto standard error after this line.
  const std::string listing = "--- folder:";
  const int devNull = Open("/dev/null", O_WRONLY);
  const int full = Open("/dev/full", O_WRONLY);
  const Outcome outcome = RunSim(args, devNull, c.sink == Sink::DevFull ? full : devNull, {}, [&] {
    if (c.sink == Sink::SizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (c.sink == Sink::SmallTmpfs) {
      if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
        _exit(120);
    }
    if (c.toStandardOutput && c.sink != Sink::DevFull) {
      const int out = open((folder + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      close(out);
    }
    if (c.sink == Sink::SmallTmpfs) {
      const pid_t runner = fork();
      if (runner != 0) {
        int status = 0;
        waitpid(runner, &status, 0);
        std::string names = "\n" + listing;
        for (const std::string& name : FolderEntries(folder)) names += " " + name;
        names += "\n";
        if (write(2, names.data(), names.size()) < 0) _exit(121);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
      }
    }
  });
  close(devNull);
  close(full);
  ASSERT_NE(outcome.status, 120) << "could not mount the tmpfs";
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  const std::string target = c.toStandardOutput ? "standard output" : "\"" + chart + "\"";
  EXPECT_NE(outcome.err.find("cannot write " + std::string(c.toStandardOutput ? "the output to " : "") +
                             target + ": " + c.why),
            std::string::npos) << outcome.err;
  if (!c.toStandardOutput) {
    if (c.sink == Sink::SmallTmpfs) {
      const std::string after = outcome.err.substr(outcome.err.find(listing) + listing.size());
      EXPECT_EQ(after, "\n") << "left behind:" << after;
    } else {
      EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{}) << "left behind in " << folder;
    }
  }
  for (const std::string& name : FolderEntries(folder)) unlink((folder + "/" + name).c_str());
  rmdir(folder.c_str());
}

const std::vector<std::string> kLongRun = {"run", "--frames", "2147483647"};
const std::vector<std::string> kPanels = {"panels"};
const std::vector<std::string> kSvg = {"chart", "--frames", "600", "-o", "OUT.svg"};
const std::vector<std::string> kPng = {"chart", "--frames", "600", "-o", "OUT.png"};

// The run of 2147483647 frames ends only because its first failed write ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailure,
    testing::Values(
        WriteCase{"RunDevFull", Sink::DevFull, kLongRun, true, "No space left on device"},
        WriteCase{"PanelsDevFull", Sink::DevFull, kPanels, true, "No space left on device"},
        WriteCase{"RunSizeLimit", Sink::SizeLimit, kLongRun, true, "File too large"},
        WriteCase{"PanelsSizeLimit", Sink::SizeLimit, kPanels, true, "File too large"},
        WriteCase{"SvgSizeLimit", Sink::SizeLimit, kSvg, false, "File too large"},
        WriteCase{"PngSizeLimit", Sink::SizeLimit, kPng, false, "File too large"},
        WriteCase{"RunTmpfs", Sink::SmallTmpfs, kLongRun, true, "No space left on device"},
        WriteCase{"PanelsTmpfs", Sink::SmallTmpfs, kPanels, true, "No space left on device"},
        WriteCase{"SvgTmpfs", Sink::SmallTmpfs, kSvg, false, "No space left on device"},
        WriteCase{"PngTmpfs", Sink::SmallTmpfs, kPng, false, "No space left on device"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

struct ChartPlace {
  const char* name;
  const char* target;  // in a fresh folder: "missing/chart.svg", a folder's name, ...
  bool targetIsAFolder;
  const char* why;
};

class ChartTarget : public testing::TestWithParam<ChartPlace> {};

// A chart that cannot be put in place fails and leaves what stood there as it was.
TEST_P(ChartTarget, ThatCannotBeWrittenIsStatusOneAndLeftAsItWas) {
  const ChartPlace& c = GetParam();
  SKIP_WITHOUT_CHART();
  const std::string folder = Scratch(std::string("chart_target_") + c.name);
  mkdir(folder.c_str(), 0755);
  const std::string target = folder + "/" + c.target;
  if (c.targetIsAFolder) mkdir(target.c_str(), 0755);
  const int devNull = Open("/dev/null", O_WRONLY);
  const Outcome outcome = RunSim({"chart", "--frames", "30", "-o", target}, devNull, devNull);
  close(devNull);
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_NE(outcome.err.find("cannot write \"" + target + "\": " + c.why), std::string::npos)
      << outcome.err;
  const std::vector<std::string> expected =
      c.targetIsAFolder ? std::vector<std::string>{c.target} : std::vector<std::string>{};
  EXPECT_EQ(FolderEntries(folder), expected);
  if (c.targetIsAFolder) rmdir(target.c_str());
  rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartTarget,
    testing::Values(ChartPlace{"MissingFolder", "missing/chart.svg", false, "No such file or directory"},
                    ChartPlace{"SvgOntoAFolder", "chart.svg", true, "Is a directory"},
                    ChartPlace{"PngOntoAFolder", "chart.png", true, "Is a directory"}),
    [](const testing::TestParamInfo<ChartPlace>& info) { return std::string(info.param.name); });

// An earlier chart stays whole when the new one cannot be written.
TEST(ChartTarget, AnEarlierChartStaysWhenTheNewOneFails) {
  SKIP_WITHOUT_CHART();
  const std::string folder = Scratch("chart_earlier");
  mkdir(folder.c_str(), 0755);
  const std::string target = folder + "/chart.svg";
  const int devNull = Open("/dev/null", O_WRONLY);
  ASSERT_EQ(RunSim({"chart", "--frames", "30", "-o", target}, devNull, devNull).status, 0);
  const std::string earlier = ReadWhole(target);
  ASSERT_GT(earlier.size(), 4096u);
  const Outcome outcome = RunSim({"chart", "--frames", "60", "-o", target}, devNull, devNull, {}, [] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  close(devNull);
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(ReadWhole(target), earlier);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"chart.svg"});
  unlink(target.c_str());
  rmdir(folder.c_str());
}

// The SVG read by another program's XML parser (Python's expat): its title, as UTF-8.
std::optional<std::string> SvgTitle(const std::string& path) {
  const std::string command =
      "python3 -c 'import sys, xml.dom.minidom as m; t = m.parse(sys.argv[1])"
      ".getElementsByTagName(\"title\")[0].firstChild.data; sys.stdout.buffer.write(t.encode())' '" +
      path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string title;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) title.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return title;
}

// A chart keeps what it draws, not every frame: ten million frames chart in less than a third
// of the memory that keeping 80 bytes a frame would take.
TEST(ChartMemory, TenMillionFramesChartUnderAMemoryLimit) {
  SKIP_WITHOUT_CHART();
  if (!kAddressSpaceLimits) GTEST_SKIP() << "a sanitizer's runner cannot start under a memory limit";
  const std::string folder = Scratch("chart_memory");
  mkdir(folder.c_str(), 0755);
  const std::string target = folder + "/chart.svg";
  const int devNull = Open("/dev/null", O_WRONLY);
  const Outcome outcome =
      RunSim({"chart", "--frames", "10000000", "-o", target}, devNull, devNull, {},
             [] { LimitAddressSpace(rlim_t(256) << 20); });
  close(devNull);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(SvgTitle(target).has_value());
  unlink(target.c_str());
  rmdir(folder.c_str());
}

struct ChartName {
  const char* name;
  std::string script;  // the script's file name, the chart's title
  std::string title;   // the title as the picture shows it
  std::string output;  // the chart's file name
};

class ChartNames : public testing::TestWithParam<ChartName> {};

// Whatever the names hold, the SVG is well-formed XML whose title shows the script's name,
// and the chart is written under the exact name it was given.
TEST_P(ChartNames, GiveWellFormedSvgUnderTheExactName) {
  const ChartName& c = GetParam();
  SKIP_WITHOUT_CHART();
  const std::string folder = Scratch(std::string("chart_names_") + c.name);
  mkdir(folder.c_str(), 0755);
  const std::string script = folder + "/" + c.script;
  {
    const int fd = open(script.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string text = "1 go 3\n120 close-view\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  }
  // An output in a folder of its own: that folder, made here, with the chart alone in it.
  const std::string::size_type slash = c.output.find('/');
  const std::string inner = slash == std::string::npos ? "" : c.output.substr(0, slash);
  if (!inner.empty()) mkdir((folder + "/" + inner).c_str(), 0755);
  const int devNull = Open("/dev/null", O_WRONLY);
  const Outcome outcome = RunSim({"chart", script, "-o", folder + "/" + c.output}, devNull, devNull);
  close(devNull);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string top = inner.empty() ? c.output : inner;
  EXPECT_EQ(FolderEntries(folder),
            (std::vector<std::string>{std::min(c.script, top), std::max(c.script, top)}));
  if (!inner.empty()) {
    EXPECT_EQ(FolderEntries(folder + "/" + inner), std::vector<std::string>{c.output.substr(slash + 1)});
  }
  EXPECT_EQ(SvgTitle(folder + "/" + c.output), folder + "/" + c.title);
  unlink(script.c_str());
  unlink((folder + "/" + c.output).c_str());
  if (!inner.empty()) rmdir((folder + "/" + inner).c_str());
  rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartNames,
    testing::Values(
        ChartName{"Ampersand", "up&down.txt", "up&down.txt", "chart.svg"},
        ChartName{"Markup", "<b>&amp;\"'.txt", "<b>&amp;\"'.txt", "chart.svg"},
        ChartName{"Backslash", "back\\x01slash.txt", R"(back\\x01slash.txt)", "chart.svg"},
        ChartName{"ControlByte", "a\x01\x1b.txt", R"(a\x01\x1b.txt)", "chart.svg"},
        ChartName{"NotUtf8", "caf\xe9.txt", R"(caf\xe9.txt)", "chart.svg"},
        ChartName{"Utf8", "caf\xc3\xa9.txt", "caf\xc3\xa9.txt", "chart.svg"},
        ChartName{"OutputNotUtf8", "trip.txt", "trip.txt", "caf\xe9\xff.svg"},
        ChartName{"OutputUtf8", "trip.txt", "trip.txt", "caf\xc3\xa9.svg"},
        ChartName{"OutputInAFolderNotUtf8", "trip.txt", "trip.txt", "caf\xe9/chart.svg"}),
    [](const testing::TestParamInfo<ChartName>& info) { return std::string(info.param.name); });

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
  const std::string path = Scratch(std::string("bad_bytes_") + c.name) + ".txt";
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
