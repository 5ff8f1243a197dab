#pragma once
#include <stdexcept>
#include <string>

// Every failure that ends the program: a failed engine operation, an integer overflow,
// a floating-point error. The top level shows the message and exits with status 1.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
