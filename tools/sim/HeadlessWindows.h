#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/WindowSystem.h"
#include "panel/PanelControls.h"

// The control panel without a window: the text box, the slider, "Go" and "Sync" as plain values.
class HeadlessPanel : public PanelControls {
 public:
  bool SyncTicked() override { return syncTicked_; }
  void SetStatusText(const std::string& text) override { text1_ = text; }

  void SetSyncTicked(bool ticked) { syncTicked_ = ticked; }
  const std::string& statusBox() const { return text1_; }
  // Back to the settings at start, as a re-created panel has them.
  void Reset() { *this = HeadlessPanel(); }

 private:
  bool syncTicked_ = true;
  std::string text1_;
};

// The window system without windows, for the headless runner and tests. Printed lines are kept;
// each event processing calls the hook, for what a test or a command does between frames.
class HeadlessWindows : public WindowSystem {
 public:
  void ShowPanel() override {}
  void ShowView() override {}
  void PrintLine(const std::string& text) override;
  void ProcessEvents() override;
  void SetViewCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }
  WindowHandle ViewHandle() override { return nullptr; }
  std::string ProgramFolder() override { return programFolder_; }
  std::string ScreenshotPath() override { return "shot.bmp"; }
  PanelControls& Panel() override { return panel_; }
  void ReportProblem(const std::string& message) override { problems_.push_back(message); }

  // Called at each event processing with its count: 0 for start-up's, then 1 per frame.
  void SetEventHook(std::function<void(long)> hook) { hook_ = std::move(hook); }
  void SetPrintHook(std::function<void(const std::string&)> hook) { printHook_ = std::move(hook); }
  // The user closes the 3D view.
  void CloseView() {
    if (onClose_) onClose_();
  }

  HeadlessPanel& HeadlessPanelControls() { return panel_; }
  const std::vector<std::string>& Printed() const { return printed_; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::function<void()> onClose_;
  std::function<void(long)> hook_;
  std::function<void(const std::string&)> printHook_;
  HeadlessPanel panel_;
  std::vector<std::string> printed_;
  std::vector<std::string> problems_;
  std::string programFolder_ = ".";
  long processed_ = 0;
};
