#include "QORGlobalBinarization.h"

// Body follows in the next change.
QORImage QORGlobalBinarization::qorBinarizeImage(const QORImage&) { return {}; }
