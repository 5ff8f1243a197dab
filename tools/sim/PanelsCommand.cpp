#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ViewProgram.h"
#include "app/QuotedWord.h"
#include "elevator/SharedElevatorState.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/Scene.h"
#include "engine/TextureTable.h"
#include "engine/headless/HeadlessBackend.h"
#include "pacing/VirtualClock.h"
#include "numbers/FloatChars.h"
#include "tools/sim/Commands.h"
#include "tools/sim/HeadlessWindows.h"
#include "tools/sim/OutputBlocks.h"
#include "tools/sim/RunOptions.h"

namespace {

// The shortest text that reads back as the same float.
std::string Number(float value) {
  char buffer[32];
  const auto result = FloatToChars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return "?";
  return std::string(buffer, result.ptr);
}

struct Line {
  std::uint64_t afterSequence;  // the last panel the engine had been given when it was printed
  std::string text;
};

struct Entry {
  std::uint64_t sequence;
  std::string text;
};

std::uint64_t LastSequence(const Scene& scene) {
  std::uint64_t last = 0;
  for (const auto& group : scene.Groups())
    if (!group->Panels().empty()) last = std::max(last, group->Panels().back().sequence);
  return last;
}

std::string PanelLine(const std::string& group, const std::string& texture,
                      const PanelRecord& p) {
  std::string line = p.kind == PanelRecord::Kind::Wall ? "wall," : "floor,";
  line += group + "," + texture + "," + Number(p.x1) + "," + Number(p.z1) + "," +
          Number(p.x2) + "," + Number(p.z2) + ",";
  if (p.kind == PanelRecord::Kind::Wall)
    line += Number(p.height) + "," + Number(p.altitude);
  else
    line += Number(p.altitude) + ",";
  line += "," + Number(p.tileU) + "," + Number(p.tileV);
  return line;
}

// Everything the engine holds once the build is done, in the order it arrived, with the
// progress lines put back where they were printed.
std::vector<std::string> Dump(Engine& engine, const Scene& scene, const std::vector<Line>& lines) {
  std::vector<Entry> panels;
  for (const auto& group : scene.Groups())
    for (const PanelRecord& p : group->Panels())
      panels.push_back({p.sequence, PanelLine(group->Name(), engine.Textures().ById(p.textureId).name, p)});
  std::sort(panels.begin(), panels.end(),
            [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });

  std::vector<std::string> out;
  std::size_t next = 0;
  for (const Entry& panel : panels) {
    for (; next < lines.size() && lines[next].afterSequence < panel.sequence; ++next)
      out.push_back("# " + lines[next].text);
    out.push_back(panel.text);
  }
  for (; next < lines.size(); ++next) out.push_back("# " + lines[next].text);
  return out;
}

}  // namespace

int PanelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << "ascentor-sim panels: unexpected argument " << QuotedWord(args[0])
        << ": panels takes none\n" << kHelpHint;
    return 2;
  }
  HeadlessBackend backend;
  HeadlessWindows windows;
  VirtualClock clock;
  SharedElevatorState elevatorState;
  ViewProgram program(backend, windows, clock, elevatorState);

  std::vector<Line> lines;
  windows.SetPrintHook([&](const std::string& text) {
    const Scene* scene = program.GetScene();
    lines.push_back({scene ? LastSequence(*scene) : 0, text});
  });
  // The first frame's event processing is the first moment after the build; the engine is
  // released when the loop ends, so the dump is taken here and the view closed.
  std::optional<std::vector<std::string>> dump;
  windows.SetEventHook([&](long count) {
    if (count != 1) return;
    dump = Dump(*program.GetEngine(), *program.GetScene(), lines);
    windows.CloseView();
  });

  program.Run();
  if (!dump) {
    err << "ascentor-sim: the start-up ended before the tower was built\n";
    return 1;
  }
  OutputBlocks blocks(out);
  for (const std::string& line : *dump) {
    blocks.Buffer() += line;
    blocks.Buffer() += '\n';
    if (!blocks.MaybeFlush()) break;
  }
  if (!blocks.Flush()) {
    blocks.Report(err);
    return 1;
  }
  return 0;
}
