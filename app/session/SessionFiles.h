#pragma once
#include <optional>
#include <string>
#include <utility>

#include "app/session/CommandLine.h"
#include "app/session/OutputFile.h"
#include "app/session/OutputFileStream.h"
#include "app/session/Script.h"

// The files of a session, opened and read before any window appears, so that a name that
// cannot be used ends the program at once with a message. Nothing is emptied until all of them
// have been opened and checked, and the program knows it can run: Open reads the script to
// replay whole, opens the record and the trace, finds them to be files of their own (not one
// file under two names, nor the script) and locks them against another program writing them;
// Start, once the windows can be made, empties them. A run refused before Start (by Open, or
// with Abandon) leaves every file as it was and removes the ones it made.
class SessionFiles {
 public:
  SessionFiles() = default;
  SessionFiles(const SessionFiles&) = delete;
  SessionFiles& operator=(const SessionFiles&) = delete;

  // On failure `error` names the file and says why.
  bool Open(const ProgramOptions& options, std::string& error);
  // Empties the record and the trace for this run's lines.
  bool Start(std::string& error);
  // Gives the run up before Start: the files made by Open are removed again.
  void Abandon();

  OutputFileStream* Record() { return record_ ? &*record_ : nullptr; }
  OutputFileStream* Trace() { return trace_ ? &*trace_ : nullptr; }
  // The script to replay, taken once.
  std::optional<Script> TakeReplay() { return std::exchange(replay_, std::nullopt); }

 private:
  bool OpenOutputs(const ProgramOptions& options, std::string& error);
  bool Fail(const std::optional<std::string>& path, const char* what, const std::string& why,
            std::string& error);

  std::optional<std::string> recordPath_;
  std::optional<std::string> tracePath_;
  OutputFile recordFile_;
  OutputFile traceFile_;
  std::optional<OutputFileStream> record_;
  std::optional<OutputFileStream> trace_;
  std::optional<Script> replay_;
};
