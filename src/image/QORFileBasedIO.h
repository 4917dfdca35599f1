#pragma once
// QORFileBasedIO: a QORIOStream over a file opened with the standard buffered file functions.

#include <cstdio>
#include <string>

#include "QORIOStream.h"

// QORFileBasedIO opens `path` with `mode` ("rb", "wb") at construction; a failed open leaves
// no file (qorIsOpen false) and every read then fails. The destructor closes the file.
class QORFileBasedIO : public QORIOStream {
 public:
  QORFileBasedIO(const std::string& path, const char* mode);
  ~QORFileBasedIO() override;
  QORFileBasedIO(const QORFileBasedIO&) = delete;
  QORFileBasedIO& operator=(const QORFileBasedIO&) = delete;

  // qorIsOpen tells whether the file opened and is not yet closed.
  bool qorIsOpen() const { return file != nullptr; }

  int qorClose() override;
  int qorFlush() override;
  int32_t qorReadInt32(int32_t byteOrder) override;
  int16_t qorReadInt16(int32_t byteOrder) override;
  bool qorReadLine(char* buffer, int size) override;
  int qorRead(void* buffer, size_t length) override;
  int qorWrite(const void* buffer, size_t length) override;
  void qorWriteInt32(int32_t value, int32_t byteOrder) override;
  void qorWriteInt16(int16_t value, int32_t byteOrder) override;
  bool qorFailed() const override { return failed; }
  int64_t qorTell() override;
  bool qorSeek(int64_t offset) override;
  int64_t qorLength() override;

  int32_t byteOrder = 0;  // 0: the machine's own order, little-endian

 private:
  std::FILE* file = nullptr;
  bool failed = false;
};
