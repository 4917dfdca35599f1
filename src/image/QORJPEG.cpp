#include "QORJPEG.h"

bool readJPEG(const std::string&, QORImage&) { return false; }
bool writeJPEG(const std::string&, const QORImage&) { return false; }
