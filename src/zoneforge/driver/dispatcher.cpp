#include "driver/dispatcher.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "driver/usage.h"
#include "pagefile/path_text.h"

namespace {

// fileOpens tests that `path` can be opened for reading, and closes it again.
bool fileOpens(const std::u16string& path) {
  std::FILE* f = openForReading(path);
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// checkAlignmentArguments makes the shared checks of the alignment modes; it returns 0 when
// they pass, otherwise prints the message and returns -1. The caller has checked the count.
int checkAlignmentArguments(const CommandLine& args) {
  if (args[3] == args[4]) {
    std::cout << "input xml but be different from output xml" << std::flush;
    return -1;
  }
  for (std::size_t i : {2u, 3u}) {
    if (!fileOpens(args[i])) {
      std::cout << "file does not exist:" << pathBytes(args[i]) << '\n' << std::flush;
      return -1;
    }
  }
  return 0;
}

const ModeEntry* findMode(std::span<const ModeEntry> table, const std::u16string& name) {
  for (const ModeEntry& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// refuseUnknownMode reports a name that matches no row; the status is kUsageError.
int refuseUnknownMode(const std::u16string& name) {
  std::cout << std::flush;
  std::cerr << "zoneforge: unknown mode '" << pathBytes(name) << "'\n"
            << "Run 'zoneforge --help' for the list of modes.\n"
            << std::flush;
  return kUsageError;
}

// answerHelp runs `--help [MODE]`.
int answerHelp(const CommandLine& args, std::span<const ModeEntry> table) {
  if (args.count() < 3) {
    printUsage(std::cout, table);
  } else if (const ModeEntry* mode = findMode(table, args[2])) {
    printModeHelp(std::cout, *mode);
  } else {
    return refuseUnknownMode(args[2]);
  }
  std::cout << std::flush;
  return 0;
}

}  // namespace

int dispatch(const CommandLine& args, std::span<const ModeEntry> table) {
  if (args.count() < 2) {
    printShortUsage(std::cerr, table);
    std::cerr << std::flush;
    return kUsageError;
  }
  if (args[1] == u"--help" || args[1] == u"-h") return answerHelp(args, table);
  if (args[1] == u"--version") {
    printVersion(std::cout);
    std::cout << std::flush;
    return 0;
  }
  const ModeEntry* mode = findMode(table, args[1]);
  if (mode == nullptr) return refuseUnknownMode(args[1]);
  if (args.count() < static_cast<std::size_t>(mode->minPositions)) {
    std::cout << "not enough arguments" << std::flush;
    return -1;
  }
  if (mode->check == ArgumentCheck::Alignment) {
    if (const int status = checkAlignmentArguments(args); status != 0) return status;
  }
  try {
    return mode->run(args);
  } catch (const std::exception& e) {
    std::cout << std::flush;
    std::cerr << e.what() << '\n' << std::flush;
  } catch (...) {
    std::cout << std::flush;
    std::cerr << "unknown error\n" << std::flush;
  }
  return 1;
}
