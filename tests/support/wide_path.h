#pragma once
// widePath turns a test's file-system path into the wide path the zoneforge handlers take, the way
// the program decodes its arguments. Header-only: it needs zoneforge's library, which only the
// zoneforge test executables link.

#include <filesystem>
#include <string>

#include "pagefile/path_text.h"

inline std::u16string widePath(const std::filesystem::path& path) {
  return decodeArgument(path.string());
}
