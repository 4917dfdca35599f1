#include "driver/dispatcher.h"

#include <cstdio>
#include <exception>
#include <iostream>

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

}  // namespace

int dispatch(const CommandLine& args, std::span<const ModeEntry> table) {
  if (args.count() < 2) return 0;
  const ModeEntry* mode = findMode(table, args[1]);
  if (mode == nullptr) return 0;
  if (args.count() < static_cast<std::size_t>(mode->minPositions)) {
    std::cout << "not enough arguments" << std::flush;
    return -1;
  }
  if (mode->check == ArgumentCheck::Alignment) {
    if (const int status = checkAlignmentArguments(args); status != 0) return status;
  }
  if (mode->run == nullptr) return 0;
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
