#pragma once
// The frame shared by the modes that write "temp.xml": lock, handler, notices, finishing.

#include <functional>
#include <string>

#include "pagefile/notices.h"

// NoticesOnError says whether the notices a handler collected before it threw are printed.
enum class NoticesOnError {
  Print,  // -paw: the warnings of the zones before the failing one stay visible
  Drop,   // the cc modes: a failed run reports only the error
};

// runIntoOutput holds a TempOutputLock on kTemporaryOutput, calls `handler` with an empty
// Notices (the handler writes kTemporaryOutput), prints the notices (printNotices) and finishes
// kTemporaryOutput into `outputPath` (finishTemporaryOutput); it returns 0.
//   1. A handler error throws past the finishing step, so the named output is not created; the
//      dispatcher reports the message. With NoticesOnError::Print the notices collected so far
//      are printed before it leaves.
//   2. Notices reach standard error before the finishing step, which prints nothing.
int runIntoOutput(const std::u16string& outputPath, NoticesOnError onError,
                  const std::function<void(Notices&)>& handler);
