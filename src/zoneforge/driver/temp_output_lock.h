#pragma once
// Taking turns on the temporary output of the alignment and zone-geometry modes.

#include <string>

// TempOutputLock holds an exclusive advisory lock (flock) on the file `temporaryPath` + ".lock"
// from its construction to its destruction, waiting for as long as another process holds it.
// The modes that write "temp.xml" hold one while they write it and finish it into their named
// output, so runs that share a working folder wait for each other instead of mixing outputs.
// Notes:
//   1. The lock file is created empty when it is missing and is left in place afterwards:
//      removing it would let a later run lock a fresh file while an earlier one still waits on
//      the removed one.
//   2. When the lock file cannot be created or locked (a read-only folder, a file system without
//      locks), the guard holds nothing and says nothing, on purpose: the mode then runs as it
//      would without the lock and reports its own write errors.
//   3. The lock belongs to the open file, so it ends with the process too (a killed run never
//      leaves the folder locked).
class TempOutputLock {
 public:
  explicit TempOutputLock(const std::u16string& temporaryPath);
  ~TempOutputLock();
  TempOutputLock(const TempOutputLock&) = delete;
  TempOutputLock& operator=(const TempOutputLock&) = delete;

 private:
  int fd_ = -1;
};
