#include "QORPPM.h"

// Bodies follow in the next change.
bool readPPM(const std::string&, QORImage&) { return false; }
bool writePPM(const std::string&, const QORImage&) { return false; }
