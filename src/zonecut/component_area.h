#pragma once
// componentArea: the size measure the -filter option compares with.

#include <cstdint>

#include "QORLWConnectedComponents.h"

// componentArea returns the area of the component's box, (right - left + 1) x (bottom - top + 1),
// for a stored component or one handed to a visitor.
template <typename Box>
int64_t componentArea(const Box& c) {
  return (int64_t{c.right} - c.left + 1) * (int64_t{c.bottom} - c.top + 1);
}
