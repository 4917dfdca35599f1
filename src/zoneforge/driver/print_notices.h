#pragma once
// Printing a handler's notices, the one place a mode turns them into standard-error lines.

#include "pagefile/notices.h"

// printNotices writes every line of `notices` to standard error, in order, each followed by a
// line feed, and flushes it. Standard output is flushed first, so that a caller reading both
// sees the lines after whatever the mode printed before. No lines: nothing is written or
// flushed.
void printNotices(const Notices& notices);
