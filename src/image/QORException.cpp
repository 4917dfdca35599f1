/*
 * Builds the whole message once, in the constructor, so what() only hands out a pointer into the
 * stored string; that pointer lasts as long as the exception object is neither destroyed nor
 * assigned to.
 */
#include "QORException.h"

#include <string_view>

QORException::QORException(int code, const std::string& text, const char* sourceFile, int line)
    : errorCode(code) {
  if (sourceFile != nullptr) {
    std::string_view file(sourceFile);
    const size_t slash = file.rfind('\\');
    if (slash != std::string_view::npos && slash > 0) file.remove_prefix(slash + 1);
    message.append(file);
  }
  if (line != 0) {
    message.push_back(':');
    message.append(std::to_string(line));
    message.append(": ");
  }
  message.append(text);
}

const char* QORException::what() const noexcept { return message.c_str(); }
