#include "app/qt/QtWindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <iostream>

#include "app/UserFolders.h"
#include "app/qt/DisplayConnection.h"
#include "app/qt/ViewWindow.h"
#include "panel/qt/ControlPanelWindow.h"

QtWindowSystem::QtWindowSystem(ViewWindow& view, ControlPanelWindow& panel)
    : view_(view), panel_(panel) {}

QtWindowSystem::~QtWindowSystem() { view_.SetCloseHandler({}); }

void QtWindowSystem::ShowPanel() { panel_.ShowPanel(); }

void QtWindowSystem::ShowView() {
  EndIfDisplayLost();
  view_.ShowCentred();
  view_.raise();
  view_.requestActivate();
}

void QtWindowSystem::PrintLine(const std::string& text) {
  view_.PrintLine(QString::fromStdString(text));
}

void QtWindowSystem::ProcessEvents() {
  // Start-up processes events once before the engine takes the view; every later call comes
  // after a presented frame, so from then on the view belongs to the engine.
  if (processed_++ > 0) view_.HandOverToEngine();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtWindowSystem::SetViewCloseHandler(std::function<void()> handler) {
  view_.SetCloseHandler(std::move(handler));
}

WindowHandle QtWindowSystem::ViewHandle() { return static_cast<QWindow*>(&view_); }

std::string QtWindowSystem::ProgramFolder() {
  const std::string folder = ::ProgramFolder();
  return folder.empty() ? QCoreApplication::applicationDirPath().toStdString() : folder;
}

std::vector<std::string> QtWindowSystem::TextureFolders() {
  return TextureFoldersOf(ProgramFolder(), ASCENTOR_INSTALLED_TEXTURES);
}

std::string QtWindowSystem::ScreenshotPath() {
  QString folder = QString::fromStdString(PicturesFolder());
  if (folder.isEmpty()) folder = QDir::homePath();
  // Made afresh each time: the user may have removed it since the last screenshot.
  QDir().mkpath(folder);
  return QDir(folder).filePath(QStringLiteral("shot.bmp")).toStdString();
}

PanelControls& QtWindowSystem::Panel() { return panel_; }

// On standard output, where a user who started the program from a shell sees it, and as the
// panel's tooltip; the view's caption and the panel's status box keep their texts.
void QtWindowSystem::ReportScreenshot(const std::string& path) {
  std::cout << "ascentor: screenshot saved to " << path << std::endl;
  panel_.ShowScreenshotPlace(QString::fromStdString(path));
}

void QtWindowSystem::ReportProblem(const std::string& message) {
  std::cerr << "ascentor: " << message << std::endl;
}
