// zonecut: cuts regions out of page images, lists page components, splits long text files.

#include <iostream>
#include <string>
#include <vector>

#include "cutter.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return runCutter(args, std::cout, std::cerr);
}
