#include <unistd.h>

#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/path_text.h"
#include "texttools/text_replace.h"

namespace {

// programPath is the program's own path: position 0 as received when it names a path (holds a
// slash), otherwise, for a program found through the search path, the file the process runs.
std::u16string programPath(const CommandLine& args) {
  if (args[0].find(u'/') != std::u16string::npos) return args[0];
  char target[4096];
  const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
  if (length <= 0 || static_cast<size_t>(length) == sizeof target) return args[0];
  return decodeArgument(std::string_view(target, static_cast<size_t>(length)));
}

}  // namespace

// modeReplace applies the rules of the program's own path with ".ini" appended to text file
// argument 2 and writes argument 3. Refused rules are reported on standard error.
int modeReplace(const CommandLine& args) {
  replaceText(programPath(args) + u".ini", args[2], args[3], std::cerr);
  return 0;
}
