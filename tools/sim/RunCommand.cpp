#include <iostream>
#include <optional>
#include <ostream>

#include "app/session/FrameTrace.h"
#include "tools/sim/Commands.h"
#include "tools/sim/OutputBlocks.h"
#include "tools/sim/RunOptions.h"
#include "tools/sim/ScriptInput.h"
#include "tools/sim/Simulation.h"

namespace {

// The runner's lines, the same the program's --trace writes. With --quiet only the last
// frame's line is printed, formatted once at the end.
class RunOutput : public FrameObserver {
 public:
  RunOutput(OutputBlocks& blocks, Simulation& sim, bool quiet)
      : blocks_(blocks), sim_(sim), quiet_(quiet) {}
  void FrameEnds(const FrameResult& result) override {
    if (quiet_) {
      last_.emplace(Last{result.frame, result.report, result.carY, result.camera});
      return;
    }
    AppendFrameLine(blocks_.Buffer(), result);
    // Nobody reads what comes after a failed write: the run ends there.
    if (!blocks_.MaybeFlush()) sim_.Stop();
  }
  void Finish() {
    if (last_) AppendFrameLine(blocks_.Buffer(), last_->frame, last_->report, last_->carY, last_->camera);
    blocks_.Flush();
  }

 private:
  struct Last {
    std::int64_t frame;
    std::string report;
    float carY;
    Vector3 camera;
  };
  OutputBlocks& blocks_;
  Simulation& sim_;
  bool quiet_;
  std::optional<Last> last_;
};

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunOptions options;
  if (!ParseRunOptions(args, RunCommandKind::Run, options, err)) return 2;
  std::optional<Script> script = LoadScript(options.script, std::cin, err);
  if (!script) return 2;
  if (!options.frames && !EndsTheRun(*script)) {
    err << "ascentor-sim run: the script never ends the run (no close-view, no Escape): give "
           "--frames N as well\n" << kHelpHint;
    return 2;
  }

  Simulation sim(std::move(*script), options.frames);
  OutputBlocks blocks(out);
  if (options.header) blocks.Buffer() += FrameLineHeader();
  RunOutput output(blocks, sim, options.quiet);
  sim.Program().AddObserver(output);
  // A run-time error ends the run as it ends the program; what was printed before it stays.
  int status = 0;
  try {
    status = sim.Run();
  } catch (...) {
    output.Finish();
    throw;
  }
  output.Finish();
  if (blocks.Failed()) {
    blocks.Report(err);
    return 1;
  }
  return status;
}
