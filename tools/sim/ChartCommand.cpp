#include <filesystem>
#include <iostream>
#include <ostream>
#include <system_error>

#include "app/QuotedWord.h"
#include "tools/sim/chart/ChartData.h"
#include "tools/sim/chart/ChartWriter.h"
#include "tools/sim/Commands.h"
#include "tools/sim/RunOptions.h"
#include "tools/sim/ScriptInput.h"
#include "tools/sim/Simulation.h"

namespace {
// Why the folder that is to hold `path` cannot, or nothing. The name is read as UTF-8, which
// keeps its bytes as they are where names are bytes (POSIX).
std::string FolderProblem(const std::string& path) {
  std::filesystem::path folder =
      std::filesystem::path(std::u8string(path.begin(), path.end())).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  const bool isFolder = std::filesystem::is_directory(folder, ec);
  if (ec) return ec.message();
  if (!isFolder) return std::make_error_code(std::errc::not_a_directory).message();
  return {};
}
}  // namespace

int ChartCommand(const std::vector<std::string>& args, std::ostream& err) {
  RunOptions options;
  if (!ParseRunOptions(args, RunCommandKind::Chart, options, err)) return 2;
  std::optional<Script> script = LoadScript(options.script, std::cin, err);
  if (!script) return 2;
  if (!options.frames && !EndsTheRun(*script)) {
    err << "ascentor-sim chart: the script never ends the run (no close-view, no Escape): give "
           "--frames N as well\n" << kHelpHint;
    return 2;
  }
  // A folder that is not there fails now, not after the whole run.
  if (const std::string problem = FolderProblem(*options.output); !problem.empty()) {
    err << "ascentor-sim chart: cannot write " << QuotedWord(*options.output, kQuotedPathBytes)
        << ": " << problem << "\n";
    return 1;
  }
  Simulation sim(std::move(*script), options.frames);
  ChartCollector collector(sim.Program().Car, sim.State());
  sim.Program().AddObserver(collector);
  sim.Run();

  const ChartData data = collector.Data();
  // The script's name as text: its bytes escaped where they are not printable.
  const std::string title =
      options.script && *options.script != "-" ? EscapedText(*options.script) : "Ascentor";
  std::string error;
  if (!WriteChart(data, title, *options.output, error)) {
    err << "ascentor-sim chart: " << error << "\n";
    return 1;
  }
  return 0;
}
