/*
 * Wraps a handler so that its temporary file becomes the named output only after a normal return.
 */
#include "driver/run_into_output.h"

#include "driver/finish_output.h"
#include "driver/print_notices.h"

int runIntoOutput(const std::u16string& outputPath, NoticesOnError onError,
                  const std::function<void(Notices&)>& handler) {
  // Declared first, so the lock outlives both writing and finishing.
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  try {
    handler(notices);
  } catch (...) {
    if (onError == NoticesOnError::Print) printNotices(notices);
    throw;
  }
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, outputPath);
  return 0;
}
