#pragma once
// A fuzz input written to a file of its own, for readers that take a path.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// FuzzInputFile writes the input bytes to a file named after the process and `extension` in the
// temporary folder, and removes it when it goes out of scope.
class FuzzInputFile {
 public:
  FuzzInputFile(const uint8_t* data, size_t size, const char* extension) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/zf-fuzz-" +
            std::to_string(getpid()) + "." + extension;
    if (std::FILE* file = std::fopen(path_.c_str(), "wb")) {
      if (size > 0) std::fwrite(data, 1, size, file);
      std::fclose(file);
    }
  }
  ~FuzzInputFile() { std::remove(path_.c_str()); }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
