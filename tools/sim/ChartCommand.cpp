#include <iostream>
#include <ostream>

#include "tools/sim/chart/ChartData.h"
#include "tools/sim/chart/ChartWriter.h"
#include "tools/sim/Commands.h"
#include "tools/sim/RunOptions.h"
#include "tools/sim/ScriptInput.h"
#include "tools/sim/Simulation.h"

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
  Simulation sim(std::move(*script), options.frames);
  ChartCollector collector(sim.Program().Car, sim.State());
  sim.Program().AddObserver(collector);
  sim.Run();

  const ChartData data = collector.Data();
  std::string title = options.script && *options.script != "-" ? *options.script : "Ascentor";
  std::string error;
  if (!WriteChart(data, title, *options.output, error)) {
    err << "ascentor-sim chart: " << error << "\n";
    return 1;
  }
  return 0;
}
