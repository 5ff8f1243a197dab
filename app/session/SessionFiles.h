#pragma once
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "app/session/CommandLine.h"
#include "app/session/Script.h"

// The files of a session, opened and read before any window appears, so that a name that
// cannot be used ends the program at once with a message.
class SessionFiles {
 public:
  // On failure `error` names the file and says why.
  bool Open(const ProgramOptions& options, std::string& error);

  std::ofstream* Record() { return record_.is_open() ? &record_ : nullptr; }
  std::ofstream* Trace() { return trace_.is_open() ? &trace_ : nullptr; }
  // The script to replay, taken once.
  std::optional<Script> TakeReplay() { return std::exchange(replay_, std::nullopt); }

 private:
  std::ofstream record_;
  std::ofstream trace_;
  std::optional<Script> replay_;
};
