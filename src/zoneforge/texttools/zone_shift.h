#pragma once
// Zone shifting of -shift: every zone of a page file moved by a fixed offset.

#include <string>

// shiftZones adds `dx` to the `col` value and `dy` to the `row` value of every line of the page
// file at `inputPath` that has them, writes all lines to `outputPath` (UTF-8 with byte-order
// mark, CR LF) and returns the number of lines written.
//   1. Every line is tried, not only zone lines; a line without `col` (or `row`) keeps it, since
//      a missing attribute is not added.
//   2. The values are not clipped to the page: a zone moved past the left edge gets a negative
//      `col`. A present but empty or non-numeric value reads as -1 before the shift.
//   3. Sums beyond the int range are written as they come out, not wrapped.
// An unreadable input reads as empty.
int shiftZones(const std::u16string& inputPath, int dx, int dy, const std::u16string& outputPath);
