#pragma once
// The threshold of the cluster binarization (-bin, -keepline) and of the text-line finder is the
// two-means threshold, clusterThreshold.

#include "pagefile/two_means.h"
