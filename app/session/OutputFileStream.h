#pragma once
#include <ostream>
#include <streambuf>
#include <string>

class OutputFile;

// A stream onto an OutputFile for line writers (the recording, the trace): what is put goes
// to the file at each flush. The first failure is kept, as a message that names the file and
// gives the system's reason; from then on nothing more is written, so that the file never goes
// on after a gap, and the stream's state is bad.
class OutputFileStream : public std::ostream {
 public:
  // `what` names the file's use in messages: "record", "trace".
  OutputFileStream(OutputFile& file, const std::string& what, const std::string& path);

  // Empty while every write has succeeded.
  const std::string& Failure() const { return buffer_.failure; }
  // Has what was written reach the disk; false with the message.
  bool SyncToDisk(std::string& failure);

 private:
  struct Buffer : std::streambuf {
    Buffer(OutputFile& file, std::string where) : file(file), where(std::move(where)) {}
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

    OutputFile& file;
    std::string where;  // "the record file \"...\""
    std::string pending;
    std::string failure;
  };
  Buffer buffer_;
};
