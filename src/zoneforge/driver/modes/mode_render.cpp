#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagetools/render.h"

// modeRender draws the zones of argument 3 onto the image of argument 2 into argument 4.
int modeRender(const CommandLine& args) {
  runRender(args[2], args[3], args[4], alignThreshold());
  return 0;
}
