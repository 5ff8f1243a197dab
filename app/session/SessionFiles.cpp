/*
 * Prepares a run's files in two stages. Open parses the script before it touches an output, then
 * opens, compares and locks the outputs, and discards both if one of these steps fails. Start
 * empties them and only then makes the streams, so Record and Trace give null until it has
 * succeeded.
 */
#include "app/session/SessionFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/QuotedWord.h"

namespace {
constexpr std::size_t kPathInMessage = 400;

// Reads errno, so the caller must zero it before the attempt; otherwise an older error could be
// reported.
std::string Why() { return errno != 0 ? std::strerror(errno) : "it cannot be opened"; }
std::string Quoted(const std::string& path) { return QuotedWord(path, kPathInMessage); }

// One output of the run, as the steps go through them.
struct Output {
  // Refers to the caller's options and the members, so an Output must not outlive the call that
  // builds it.
  const std::optional<std::string>& path;
  OutputFile& file;
  const char* what;
  FileIdentity identity;
};
}  // namespace

bool SessionFiles::Open(const ProgramOptions& options, std::string& error) {
  if (options.replay) {
    const std::string& path = *options.replay;
    const std::string where = "cannot read the script " + Quoted(path) + ": ";
    std::error_code ec;
    // With an error code the test does not throw: a missing path counts as no folder, and the open
    // below reports it. Folders are caught here because some systems let a stream open one and
    // fail only at the first read.
    if (std::filesystem::is_directory(path, ec)) {
      error = where + "it is a folder";
      return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = where + Why();
      return false;
    }
    try {
      replay_ = ParseScript(in);
    } catch (const ScriptReadError& e) {
      error = where + e.what();
      return false;
    } catch (const ScriptError& e) {
      error = path + ": " + e.what();
      return false;
    }
    // A file read is not written over by the same run, also under another name.
    for (const std::optional<std::string>& out : {options.record, options.trace}) {
      // For an output that does not exist yet this gives false, so a new file passes.
      if (out && std::filesystem::equivalent(path, *out, ec)) {
        error = Quoted(*out) + " is the script being replayed: it would be written over";
        return false;
      }
    }
  }
  // Kept for Start, which is not given the options.
  recordPath_ = options.record;
  tracePath_ = options.trace;
  if (OpenOutputs(options, error)) return true;
  Abandon();
  return false;
}

void SessionFiles::Abandon() {
  recordFile_.Discard();
  traceFile_.Discard();
}

// Returns false so that callers can return its result directly; `path` must hold a value.
bool SessionFiles::Fail(const std::optional<std::string>& path, const char* what,
                        const std::string& why, std::string& error) {
  error = std::string("cannot write the ") + what + " file " + Quoted(*path) + ": " + why;
  return false;
}

bool SessionFiles::Start(std::string& error) {
  std::string why;
  // Both files are emptied before either stream is made, so a failure here leaves no stream
  // behind.
  if (recordPath_ && !recordFile_.Empty(why)) return Fail(recordPath_, "record", why, error);
  if (tracePath_ && !traceFile_.Empty(why)) return Fail(tracePath_, "trace", why, error);
  if (recordPath_) record_.emplace(recordFile_, "record", *recordPath_);
  if (tracePath_) trace_.emplace(traceFile_, "trace", *tracePath_);
  return true;
}

bool SessionFiles::OpenOutputs(const ProgramOptions& options, std::string& error) {
  std::array<Output, 2> outputs = {{{options.record, recordFile_, "record", {}},
                                    {options.trace, traceFile_, "trace", {}}}};
  const auto fail = [this, &error](const Output& o, const std::string& why) {
    return Fail(o.path, o.what, why, error);
  };
  std::string why;
  for (Output& o : outputs) {
    if (!o.path) continue;
    // The identity comes from the opened file, and the first step to fail leaves its reason in
    // `why`.
    if (!o.file.Open(*o.path, why) || !o.file.Identity(o.identity, why)) return fail(o, why);
  }
  // Only now that both are open: one file under two names, or through a link, is seen by what
  // it is, not by how it is named.
  if (options.record && options.trace && outputs[0].identity == outputs[1].identity) {
    error = "--record " + Quoted(*options.record) + " and --trace " + Quoted(*options.trace) +
            " are the same file: the two would be mixed in it";
    return false;
  }
  // Locks come after the comparison, so one file given twice gets the message above, whatever a
  // second lock on it would do.
  for (Output& o : outputs)
    if (o.path && !o.file.Lock(why)) return fail(o, why);
  return true;
}
