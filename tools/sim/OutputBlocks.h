#pragma once
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

// Lines gathered and written in large blocks: a long run prints millions of them. A write
// that fails is remembered with its reason; nothing more is written after it.
class OutputBlocks {
 public:
  explicit OutputBlocks(std::ostream& out) : out_(out) { buffer_.reserve(kBlock + 512); }
  std::string& Buffer() { return buffer_; }
  // False once a write has failed.
  bool MaybeFlush() { return buffer_.size() < kBlock ? !failed_ : Flush(); }
  bool Flush() {
    if (failed_) return false;
    errno = 0;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
    if (!out_) {
      failed_ = true;
      why_ = errno != 0 ? std::strerror(errno) : "the write failed";
    }
    return !failed_;
  }
  bool Failed() const { return failed_; }
  // "ascentor-sim: cannot write the output to standard output: <why>"
  void Report(std::ostream& err) const {
    err << "ascentor-sim: cannot write the output to standard output: " << why_ << "\n";
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::ostream& out_;
  std::string buffer_;
  bool failed_ = false;
  std::string why_;
};
