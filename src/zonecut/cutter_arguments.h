#pragma once
// Reading the numbers and options of zonecut's command line.

#include <string>
#include <vector>

#include "vertex.h"

// parseIntArgument reads `text` as a decimal int the way "%d" does: leading white space, an
// optional sign and at least one digit; whatever follows the digits is ignored. Text that
// does not begin with a number, or a number outside the int range, stops the command with a
// message naming `what` and the text.
int parseIntArgument(const std::string& text, const char* what);

// parseAngleArgument reads `text` as a float the way "%f" does. Text that does not begin with
// a number, and infinities and NaN, stop the command with a message.
float parseAngleArgument(const std::string& text);

// parseCornerList reads white-space separated decimal integers in pairs (x, y) up to the last
// complete pair; a trailing odd number is ignored. An item that is not an integer, or one
// outside the int range, stops the command with a message.
Polygon parseCornerList(const std::string& text);

// ComponentOptions are the options of "-box" and "-poly".
struct ComponentOptions {
  std::string textPath;   // -txt, empty when absent
  std::string imagePath;  // -img, empty when absent
  int filter = 5;         // -filter: components of this box area or less are left out
};

// parseComponentOptions compares every argument from position 0 to the second-to-last with
// the option words; an option word takes the next argument as its value and a later
// occurrence replaces an earlier one, so an option word in the last position is ignored.
// Only the value of the last -filter is read as a number (parseIntArgument).
ComponentOptions parseComponentOptions(const std::vector<std::string>& args);
