/*
 * Replaces a file by writing a complete sibling and renaming it over the target. The order carries
 * the guarantee: write, close, check, sync, copy permissions, rename. A failure before the rename
 * leaves the target alone.
 */
#include "pagefile/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pagefile/path_text.h"
#include "pagefile/text_file.h"

namespace {

// syncToDisk flushes the file's data to the disk; false when that fails.
bool syncToDisk(const std::string& path) {
  // A read-only descriptor is enough, since fsync acts on the file and so covers what the closed
  // writer wrote.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

std::string replaceFileLines(const std::u16string& path, const std::vector<std::u16string>& lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string target = pathBytes(path);
  // A page reached through a symbolic link is replaced where it lies; the link stays.
  if (fs::is_symlink(target, ec)) {
    // Renaming onto the link's own path would replace the link, so the final target is resolved
    // first.
    const fs::path resolved = fs::canonical(target, ec);
    if (ec) return "cannot resolve " + target;
    target = resolved.string();
  }
  // The temporary file sits beside the resolved target because rename can't cross file systems;
  // the process id keeps concurrent processes apart.
  const std::string temporaryBytes = target + ".tmp-" + std::to_string(::getpid());
  const std::u16string temporary = decodeArgument(temporaryBytes);

  bool complete = false;
  {
    TextFileWriter writer(temporary, kEncodingUtf8);
    if (!writer.isOpen()) return "cannot create " + temporaryBytes;
    for (const auto& line : lines) {
      writer.writeText(line);
      writer.writeLineEnd();
    }
    // Bytes still in the buffer are written only here, so wroteEverything is asked afterwards.
    writer.close();
    complete = writer.wroteEverything();
  }

  std::string failure;
  if (!complete) {
    failure = "cannot write " + temporaryBytes + " in full";
  } else if (!syncToDisk(temporaryBytes)) {
    failure = "cannot flush " + temporaryBytes + " to disk";
  } else {
    const fs::file_status original = fs::status(target, ec);
    if (!ec && fs::exists(original)) fs::permissions(temporaryBytes, original.permissions(), ec);
    if (std::rename(temporaryBytes.c_str(), target.c_str()) != 0) {
      failure = "cannot replace " + target;
    }
  }
  if (!failure.empty()) fs::remove(temporaryBytes, ec);
  return failure;
}
