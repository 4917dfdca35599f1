#pragma once
// The ink rule of the column profiles and of the cut checks: a pixel whose grey is below 128.

#include <cstddef>
#include <cstdint>

// bitIsInk tells whether pixel x of a 1-bit row is ink (a 0 bit, most significant bit first).
inline bool bitIsInk(const uint8_t* row, int x) {
  return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
}

// greyIsInk tells whether an 8-bit grey value is ink.
inline bool greyIsInk(uint8_t grey) { return grey < 128; }

// colourIsInk tells whether the 24-bit pixel at `p` (three bytes) is ink: its weighted grey,
// 0.299, 0.587 and 0.114 of the bytes in order, below 128, in integers.
inline bool colourIsInk(const uint8_t* p) {
  return 299 * p[0] + 587 * p[1] + 114 * p[2] < 128 * 1000;
}

// pixelIsInk tells whether pixel x of a row of `bits` bits per pixel is ink; other depths have
// none. For single pixels: loops over rows pick the depth once and call the three above.
inline bool pixelIsInk(const uint8_t* row, int bits, int x) {
  switch (bits) {
    case 1:
      return bitIsInk(row, x);
    case 8:
      return greyIsInk(row[x]);
    case 24:
      return colourIsInk(row + 3 * static_cast<size_t>(x));
    default:
      return false;
  }
}
