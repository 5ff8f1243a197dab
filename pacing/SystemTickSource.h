#pragma once
#include "pacing/TickSource.h"

// The system's monotonic clock in milliseconds and a real sleep of the calling thread. One form
// for POSIX systems, one for Windows, one for a browser page, chosen when the program is built.
class SystemTickSource : public TickSource {
 public:
  SystemTickSource();
  ~SystemTickSource() override;
  SystemTickSource(const SystemTickSource&) = delete;
  SystemTickSource& operator=(const SystemTickSource&) = delete;

  std::int32_t GetTickCount() override;
  void Sleep(std::int32_t milliseconds) override;
};
