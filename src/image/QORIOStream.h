#pragma once
// QORIOStream: the byte stream through which the BMP codec reads and writes.

#include <cstddef>
#include <cstdint>

// QORIOStream is an abstract byte stream. Integer operations take a byte order: 0 is the
// stream's own order (little-endian files on this platform), so no bytes are swapped; any
// other value that differs from the stream's order swaps the bytes end for end.
class QORIOStream {
 public:
  virtual ~QORIOStream() = default;
  // qorClose closes the stream; returns the close result, or 0 when nothing was open.
  virtual int qorClose() = 0;
  // qorFlush flushes buffered output.
  virtual int qorFlush() = 0;
  // qorReadInt32 reads 4 bytes as an integer; a short read gives 0 and sets qorFailed.
  virtual int32_t qorReadInt32(int32_t byteOrder) = 0;
  // qorReadInt16 reads 2 bytes as an integer; a short read gives 0 and sets qorFailed.
  virtual int16_t qorReadInt16(int32_t byteOrder) = 0;
  // qorReadLine reads one text line of at most size - 1 characters into `buffer`
  // (terminated); true when a line was read.
  virtual bool qorReadLine(char* buffer, int size) = 0;
  // qorRead reads `length` bytes; returns 1 when all were read, else 0 (and sets qorFailed).
  virtual int qorRead(void* buffer, size_t length) = 0;
  // qorWrite writes `length` bytes; returns 1 when all were written, else 0.
  virtual int qorWrite(const void* buffer, size_t length) = 0;
  // qorWriteInt32 writes 4 bytes of `value`, swapped when byteOrder differs from the stream's.
  virtual void qorWriteInt32(int32_t value, int32_t byteOrder) = 0;
  // qorWriteInt16 writes 2 bytes of `value`, swapped when byteOrder differs from the stream's.
  virtual void qorWriteInt16(int16_t value, int32_t byteOrder) = 0;
  // qorFailed tells whether a read came up short since the stream was opened.
  virtual bool qorFailed() const { return false; }
  // qorTell returns the current byte position, or -1 when the stream cannot tell.
  virtual int64_t qorTell() { return -1; }
  // qorSeek moves to byte `offset` from the start; false when the stream cannot.
  virtual bool qorSeek(int64_t offset) { (void)offset; return false; }
  // qorLength returns the stream's total length in bytes, or -1 when unknown.
  virtual int64_t qorLength() { return -1; }
};
