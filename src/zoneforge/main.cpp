// zoneforge: one mode per run, chosen by the first argument.

#include "driver/command_line.h"
#include "driver/dispatcher.h"
#include "pagefile/path_text.h"

// The platform start-up step of other builds has no counterpart here: it does nothing and
// cannot fail. The arguments arrive as bytes and are decoded losslessly to wide text.
int main(int argc, char** argv) {
  CommandLine args;
  args.positions.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.positions.push_back(decodeArgument(argv[i]));
  return dispatch(args);
}
