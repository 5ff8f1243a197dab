#pragma once
#include <QObject>

class StopSignals;
class ViewWindow;

// The operating system's stop requests, brought onto the program's own thread as a posted
// event and acted on as the user's own action would be: the 3D view is asked to close, and
// whatever waits for the user (the box that shows a run-time error) listens to stopRequested.
class StopRequests : public QObject {
  Q_OBJECT

 public:
  StopRequests(StopSignals& source, ViewWindow& view);
  ~StopRequests() override;
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // Whether a stop has been requested, delivered or not.
  bool Requested() const;

 signals:
  void stopRequested();

 protected:
  void customEvent(QEvent* event) override;

 private:
  StopSignals& source_;
  ViewWindow& view_;
};
