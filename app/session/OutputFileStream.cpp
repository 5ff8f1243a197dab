/*
 * Collects what is put in memory and hands it to the file in one Write call at each flush, until a
 * failed write makes the buffer refuse everything after it.
 */
#include "app/session/OutputFileStream.h"

#include "app/QuotedWord.h"
#include "app/session/OutputFile.h"

namespace {
// Long enough for any path a user types, short enough for one line of message.
constexpr std::size_t kPathInMessage = 400;
}  // namespace

OutputFileStream::OutputFileStream(OutputFile& file, const std::string& what,
                                   const std::string& path)
    : std::ostream(nullptr), buffer_(file, "the " + what + " file " + QuotedWord(path, kPathInMessage)) {
  // The base is built before buffer_ exists, so it starts on a null buffer with badbit set;
  // rdbuf() attaches the real one and clears that state.
  rdbuf(&buffer_);
}

// Text still pending is not written here, so the stream must be flushed first.
bool OutputFileStream::SyncToDisk(std::string& failure) {
  std::string why;
  if (buffer_.file.Sync(why)) return true;
  failure = "cannot write " + buffer_.where + ": " + why;
  return false;
}

OutputFileStream::Buffer::int_type OutputFileStream::Buffer::overflow(int_type c) {
  if (!failure.empty()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize OutputFileStream::Buffer::xsputn(const char* s, std::streamsize n) {
  if (!failure.empty()) return 0;
  pending.append(s, static_cast<std::size_t>(n));
  return n;
}

int OutputFileStream::Buffer::sync() {
  if (!failure.empty()) return -1;
  std::string why;
  const bool written = file.Write(pending, why);
  // Dropped after a failure too; the -1 returned then makes flush() set badbit.
  pending.clear();
  if (written) return 0;
  failure = "cannot write " + where + ": " + why;
  return -1;
}
