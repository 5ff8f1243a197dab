/*
 * Reports a run-time error on stderr first, then in a modal box if somebody can answer it.
 */
#include "app/qt/RunTimeErrorBox.h"

#include <cstdio>

#include <QGuiApplication>
#include <QMessageBox>

#include "app/qt/StopRequests.h"

namespace {
// Platforms that draw into memory, and a display without a screen, have nobody to click.
bool CanShowDialog() {
  const QString platform = QGuiApplication::platformName();
  // The prefix test also takes in "minimalegl".
  if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("minimal")))
    return false;
  return QGuiApplication::primaryScreen() != nullptr;
}
}  // namespace

void ShowRunTimeError(const std::string& message, StopRequests& stops) {
  std::fprintf(stderr, "ascentor: %s\n", message.c_str());
  std::fflush(stderr);
  if (stops.Requested() || !CanShowDialog()) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ascentor"),
                  QString::fromStdString(message), QMessageBox::Ok);
  // exec() runs its own event loop, so a stop request can still arrive while the box is open;
  // reject() then ends that loop and lets this function return.
  QObject::connect(&stops, &StopRequests::stopRequested, &box, &QMessageBox::reject);
  box.exec();
}
