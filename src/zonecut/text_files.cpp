/*
 * Writes the whole text in one call and closes the file even after a failed write, reporting
 * either failure.
 */
#include "text_files.h"

#include "QORFileBasedIO.h"
#include "cutter_failure.h"

void writeTextFile(const std::string& path, const std::string& text) {
  QORFileBasedIO file(path, "wb");
  if (!file.qorIsOpen()) failCutter("error creating file " + path);
  const bool written = file.qorWrite(text.data(), text.size()) == 1;
  if (file.qorClose() != 0 || !written) failCutter("error writing file " + path);
}
