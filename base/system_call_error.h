#pragma once
// A system call the operating system refused, for the calls that have no
// error type of their own (files have FileError, sockets SocketError).

#include <stdexcept>

#include "base/regional_format.h"

namespace umbra::os {

// what() is the system's text for the error in GBK (SystemErrorText);
// Errno() the number behind it.
class SystemCallError : public std::runtime_error {
 public:
  explicit SystemCallError(int error) : std::runtime_error(SystemErrorText(error)), errno_(error) {}
  int Errno() const { return errno_; }

 private:
  int errno_;
};

}  // namespace umbra::os
