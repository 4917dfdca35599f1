#pragma once
// Turning the temporary output of the alignment and zone-geometry modes into the named file.

#include <string>

// kTemporaryOutput is the file, in the working folder, that those modes write before it is
// finished into the named output.
inline const std::u16string kTemporaryOutput = u"temp.xml";

// finishTemporaryOutput copies `temporaryPath` line by line into `outputPath`, which is created
// (or replaced) in UTF-8 with a byte-order mark, each line followed by CR LF. The temporary file
// is left as it is.
// Notes:
//   1. Every line is read before the output is created, so the result is complete even when
//      both names denote one file.
//   2. readLine's final empty line is written back too: a temporary file whose lines all end
//      with CR LF gives an output with one more empty line at its end.
//   3. A temporary file that cannot be read counts as empty: the output holds only the
//      byte-order mark. Nothing is reported.
void finishTemporaryOutput(const std::u16string& temporaryPath, const std::u16string& outputPath);
