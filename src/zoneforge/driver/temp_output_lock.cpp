#include "driver/temp_output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "pagefile/path_text.h"

TempOutputLock::TempOutputLock(const std::u16string& temporaryPath) {
  const std::string lockPath = pathBytes(temporaryPath) + ".lock";
  fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;  // no lock file: run unlocked, silently (note 2)
  int result = 0;
  do {
    result = flock(fd_, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {  // locks not supported here: run unlocked, silently (note 2)
    close(fd_);
    fd_ = -1;
  }
}

TempOutputLock::~TempOutputLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}
