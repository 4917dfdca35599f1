#pragma once
// CutterFailure: how a zonecut command stops with a message.

#include <stdexcept>
#include <string>

// CutterFailure carries the one line a failing command writes to standard error before the
// program ends with status -1. runCutter catches it together with QORException and the
// standard exceptions.
class CutterFailure : public std::runtime_error {
 public:
  explicit CutterFailure(const std::string& message) : std::runtime_error(message) {}
};

// failCutter stops the running command with `message`.
[[noreturn]] inline void failCutter(const std::string& message) { throw CutterFailure(message); }
