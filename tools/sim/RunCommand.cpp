#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "tools/sim/Commands.h"
#include "tools/sim/Script.h"
#include "tools/sim/Simulation.h"

namespace {
constexpr const char* kUsage = "usage: ascentor-sim run [SCRIPT|-] [--frames N] [--quiet]\n";

// Lines are gathered and written in large blocks: a long run prints millions of them.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) { buffer_.reserve(kBlock + 512); }
  ~BlockWriter() { Flush(); }
  std::string& Buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::ostream& out_;
  std::string buffer_;
};

struct Options {
  std::optional<std::string> script;
  std::optional<std::int64_t> frames;
  bool quiet = false;
};

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--frames") {
      std::int64_t n = 0;
      std::size_t used = 0;
      bool ok = i + 1 < args.size() && !args[i + 1].empty() &&
                args[i + 1].find_first_not_of("0123456789") == std::string::npos;
      if (ok) {
        try {
          n = std::stoll(args[i + 1], &used);
        } catch (const std::exception&) {
          ok = false;
        }
      }
      if (!ok || n > kMaxScriptFrame) {
        err << "ascentor-sim: --frames takes a number of frames (0 to " << kMaxScriptFrame
            << ")\n" << kUsage;
        return false;
      }
      options.frames = n;
      ++i;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if ((arg.empty() || arg[0] != '-' || arg == "-") && !options.script) {
      options.script = arg;
    } else {
      err << "ascentor-sim: unexpected argument \"" << arg << "\"\n" << kUsage;
      return false;
    }
  }
  return true;
}
}  // namespace

// Prints one tab-separated line a frame: the frame number, the seven status report values as
// the report wrote them, the car group's Y and the camera's X, Y, Z at the end of the frame.
// With --quiet only the last frame's line is printed.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  if (!ParseOptions(args, options, err)) return 2;

  Script script;
  try {
    if (options.script && *options.script == "-") {
      script = ParseScript(std::cin);
    } else if (options.script) {
      std::ifstream file(*options.script);
      if (!file) {
        err << "ascentor-sim: cannot read script \"" << *options.script << "\"\n";
        return 2;
      }
      script = ParseScript(file);
    }
  } catch (const ScriptError& e) {
    err << "ascentor-sim: " << (options.script ? *options.script : "script") << ": " << e.what()
        << "\n";
    return 2;
  }

  Simulation sim(std::move(script), options.frames);
  BlockWriter writer(out);
  // --quiet keeps the last frame's values and formats them once, at the end.
  struct Last {
    std::int64_t frame = 0;
    std::string report;
    float carY = 0;
    Vector3 camera;
  } last;
  sim.OnFrameEnd([&](std::int64_t frame) {
    ViewProgram& form = sim.Form();
    const std::string& report = sim.Windows().HeadlessPanelControls().statusBox();
    const float carY = form.Groups().Elevator1->GetPosition().Y;
    const Vector3 camera = form.GetCamera()->GetPosition();
    if (options.quiet) {
      last.frame = frame;
      last.report = report;
      last.carY = carY;
      last.camera = camera;
    } else {
      AppendFrameLine(writer.Buffer(), frame, report, carY, camera);
      writer.MaybeFlush();
    }
  });
  const auto finish = [&] {
    if (options.quiet && last.frame > 0)
      AppendFrameLine(writer.Buffer(), last.frame, last.report, last.carY, last.camera);
    writer.Flush();
  };
  // A run-time error ends the run as it ends the program; what was printed before it stays.
  int status = 0;
  try {
    status = sim.Run();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return status;
}
