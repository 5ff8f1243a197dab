#include "app/qt/ProgramSession.h"

#include <iostream>

#include "app/ViewProgram.h"
#include "app/session/SessionFiles.h"

ProgramSession::ProgramSession(SessionFiles& files, WindowSystem& windows, ViewWindow& view,
                               ControlPanelWindow& panel, KeyboardState& keys)
    : windows_(windows), actions_(view, panel) {
  if (std::ofstream* record = files.Record()) {
    recorder_.emplace(*record);
    panelListener_.emplace(panel, *recorder_);
    windows_.TellViewClose(*recorder_);
  }
  if (std::ofstream* trace = files.Trace()) trace_.emplace(*trace);
  if (std::optional<Script> script = files.TakeReplay()) {
    player_.emplace(std::move(*script));
    windows_.Replay(*player_, keys, actions_);
  }
}

ProgramSession::~ProgramSession() {
  panelListener_.reset();
  if (recorder_) {
    recorder_->Finish();
    if (!recorder_->Good()) std::cerr << "ascentor: the record file could not be written whole\n";
  }
  if (trace_ && !trace_->Good()) std::cerr << "ascentor: the trace file could not be written whole\n";
}

void ProgramSession::Observe(ViewProgram& program) {
  if (recorder_) program.AddObserver(*recorder_);
  if (trace_) program.AddObserver(*trace_);
}
