#pragma once
// The image flow shared by the -bin, -niblack and -keepline modes.

#include <ostream>
#include <string>

// BinarizeKind names the mode whose flow runs.
enum class BinarizeKind { Bin, Niblack, Keepline };

// runBinarizeFlow loads `input`, brings it to 8-bit gray, binarizes it and saves it to
// `output` in the format named by the output's extension.
//   1. An input that is not 8-bit prints "input image is not gray scale!" (-bin, -niblack) or
//      "input image are binarized already!" (-keepline) and a line end on `notices`; a 1-bit
//      image is then widened to 0/255 and a 24-bit image weighted to gray.
//   2. `threshold` of 1 or more makes -bin and -niblack use that fixed threshold; otherwise
//      -bin and -keepline use the cluster threshold (divisors 3 and 5) and -niblack the local
//      binarizer with window 15 x 15, k -0.2, least deviation 5 and least edge strength 50.
//      -keepline ignores `threshold`.
//   3. An input that cannot be read ("cannot read image: <input>"), an output extension no
//      writer handles ("unsupported image extension: <output>") and an output file that is
//      missing after writing ("cannot write image: <output>") throw std::runtime_error with
//      that message; nothing is written for the first two.
//   4. A fixed threshold above 255 raises QORException code 14 from the binarizer; errors of
//      the image readers and writers pass through as well.
// Paths are opened by their original bytes.
void runBinarizeFlow(BinarizeKind kind, const std::u16string& input, const std::u16string& output,
                     int threshold, std::ostream& notices);
