#include "QORException.h"
