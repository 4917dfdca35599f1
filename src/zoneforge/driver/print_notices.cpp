/*
 * Sends collected notice lines to standard error, so that they stay apart from results.
 */
#include "driver/print_notices.h"

#include <iostream>

void printNotices(const Notices& notices) {
  if (notices.lines.empty()) return;
  std::cout << std::flush;
  for (const std::string& line : notices.lines) std::cerr << line << '\n';
  std::cerr << std::flush;
}
