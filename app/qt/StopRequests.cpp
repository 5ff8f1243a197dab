/*
 * Carries a stop from the watcher's thread to this object's thread as a posted event, then closes
 * the view and emits stopRequested.
 */
#include "app/qt/StopRequests.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/StopSignals.h"
#include "app/qt/ViewWindow.h"

namespace {
const QEvent::Type kStopEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

StopRequests::StopRequests(StopSignals& source, ViewWindow& view)
    : source_(source), view_(view) {
  // Runs on the watcher's thread: posting an event is safe from there.
  source_.SetHandler([this] { QCoreApplication::postEvent(this, new QEvent(kStopEvent)); });
}

// Detaches the handler, whose captured pointer to this object would otherwise dangle.
StopRequests::~StopRequests() { source_.SetHandler({}); }

bool StopRequests::Requested() const { return source_.Requested(); }

void StopRequests::customEvent(QEvent* event) {
  if (event->type() != kStopEvent) return;
  view_.RequestClose();
  emit stopRequested();
}
