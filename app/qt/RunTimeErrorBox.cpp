/*
 * Reports a failure on stderr first, then in a modal box.
 */
#include "app/qt/RunTimeErrorBox.h"

#include <cstdio>

#include <QMessageBox>

#include "app/qt/StopRequests.h"

void ShowRunTimeError(const std::string& message, StopRequests& stops) {
  std::fprintf(stderr, "ascentor: %s\n", message.c_str());
  std::fflush(stderr);
  if (stops.Requested()) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ascentor"),
                  QString::fromStdString(message), QMessageBox::Ok);
  // exec() runs its own event loop, which delivers the posted stop; reject() then ends it.
  QObject::connect(&stops, &StopRequests::stopRequested, &box, &QMessageBox::reject);
  box.exec();
}
