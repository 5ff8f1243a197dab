#include "tools/sim/Simulation.h"

#include <algorithm>
#include <charconv>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "panel/FloorRequest.h"
#include "panel/StatusReport.h"

Simulation::Simulation(Script script, std::optional<std::int64_t> frames)
    : script_(std::move(script)),
      frames_(frames),
      form_(backend_, windows_, clock_, elevatorState_) {
  for (const ScriptEvent& event : script_.events) {
    if (event.kind == ScriptEvent::Kind::Keys) {
      // Held in frame F's polls means pressed in the event step before it, and released
      // in F's own event step so that F + 1 does not see it unless scripted.
      actions_.push_back({event.first - 1, &event, +1});
      actions_.push_back({event.last, &event, -1});
    } else {
      actions_.push_back({event.first, &event, 0});
    }
  }
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& a, const Action& b) { return a.step < b.step; });
  windows_.SetEventHook([this](long step) { EventStep(step); });
}

int Simulation::Run() { return form_.Load(); }

void Simulation::EventStep(std::int64_t step) {
  if (step > 0 && observer_) observer_(step);

  KeyboardState& keys = backend_.Keyboard();
  for (; nextAction_ < actions_.size() && actions_[nextAction_].step == step; ++nextAction_) {
    const Action& action = actions_[nextAction_];
    const ScriptEvent& event = *action.event;
    switch (event.kind) {
      case ScriptEvent::Kind::Keys:
        for (int code : event.codes) {
          // Overlapping ranges of one key keep it held until the last of them ends.
          int& holds = keyHolds_[static_cast<std::size_t>(code)];
          holds += action.keyDelta;
          if (holds > 0 && !keys.IsHeld(code)) keys.Press(code);
          if (holds == 0) keys.Release(code);
        }
        break;
      case ScriptEvent::Kind::Go:
        // A closed panel comes back hidden: nobody can click it any more.
        if (!panelClosed_) elevatorState_.GotoFloor = FloorRequestFromSlider(event.value);
        break;
      case ScriptEvent::Kind::Sync:
        if (!panelClosed_) windows_.HeadlessPanelControls().SetSyncTicked(event.value != 0);
        break;
      case ScriptEvent::Kind::ClosePanel:
        panelClosed_ = true;
        windows_.HeadlessPanelControls().Reset();
        break;
      case ScriptEvent::Kind::CloseView:
        windows_.CloseView();
        break;
    }
  }
  if (frames_ && step == *frames_) windows_.CloseView();
}

std::array<std::string, 7> StatusReportValues(const std::string& report) {
  std::array<std::string, 7> values;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t end = i + 1 < values.size() ? report.find("\r\n", begin) : report.size();
    const std::string_view label = kStatusReportLabels[i];
    if (end == std::string::npos || report.compare(begin, label.size(), label) != 0)
      throw RuntimeError("status report line " + std::to_string(i + 1) + " is not \"" +
                         std::string(label) + "...\"");
    values[i] = report.substr(begin + label.size(), end - begin - label.size());
    begin = end + 2;
  }
  return values;
}

std::string ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void AppendFrameLine(std::string& out, std::int64_t frame, const std::string& report,
                     float carY, const Vector3& camera) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, frame).ptr);
  for (const std::string& value : StatusReportValues(report)) {
    out += '\t';
    out += value;
  }
  for (float value : {carY, camera.X, camera.Y, camera.Z}) {
    out += '\t';
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  }
  out += '\n';
}
