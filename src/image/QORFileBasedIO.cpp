/*
 * Carries stream reads and writes over one C file handle, opened in the constructor and given back
 * by qorClose. The integer calls go through qorRead and qorWrite and so share their null-handle
 * check. A short read sets a flag that nothing here clears, so a caller can read several fields
 * and test qorFailed once.
 */
#include "QORFileBasedIO.h"

#include <cstring>

namespace {

// reversed returns the bytes of `value` end for end.
template <typename T>
T reversed(T value) {
  // Copying through a byte array avoids aliasing trouble; 0x12345678 comes back as 0x78563412.
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

}  // namespace

QORFileBasedIO::QORFileBasedIO(const std::string& path, const char* mode)
    : file(std::fopen(path.c_str(), mode)) {}

QORFileBasedIO::~QORFileBasedIO() { qorClose(); }

int QORFileBasedIO::qorClose() {
  if (file == nullptr) return 0;
  const int result = std::fclose(file);
  // Clearing the handle keeps the destructor from closing the file again after an explicit
  // qorClose.
  file = nullptr;
  return result;
}

int QORFileBasedIO::qorFlush() { return file == nullptr ? EOF : std::fflush(file); }

int32_t QORFileBasedIO::qorReadInt32(int32_t order) {
  int32_t value = 0;
  if (qorRead(&value, sizeof value) == 0) return 0;
  return order == byteOrder ? value : reversed(value);
}

int16_t QORFileBasedIO::qorReadInt16(int32_t order) {
  int16_t value = 0;
  if (qorRead(&value, sizeof value) == 0) return 0;
  return order == byteOrder ? value : reversed(value);
}

bool QORFileBasedIO::qorReadLine(char* buffer, int size) {
  if (file == nullptr || size <= 0) return false;
  return std::fgets(buffer, size, file) != nullptr;
}

int QORFileBasedIO::qorRead(void* buffer, size_t length) {
  if (length == 0) return 1;
  // The request is one item of length bytes, so a partial read counts as failure although part of
  // the buffer may already be overwritten.
  if (file == nullptr || std::fread(buffer, length, 1, file) != 1) {
    failed = true;
    return 0;
  }
  return 1;
}

int QORFileBasedIO::qorWrite(const void* buffer, size_t length) {
  if (length == 0) return 1;
  if (file == nullptr) return 0;
  return std::fwrite(buffer, length, 1, file) == 1 ? 1 : 0;
}

void QORFileBasedIO::qorWriteInt32(int32_t value, int32_t order) {
  if (order != byteOrder) value = reversed(value);
  qorWrite(&value, sizeof value);
}

void QORFileBasedIO::qorWriteInt16(int16_t value, int32_t order) {
  if (order != byteOrder) value = reversed(value);
  qorWrite(&value, sizeof value);
}

int64_t QORFileBasedIO::qorTell() { return file == nullptr ? -1 : std::ftell(file); }

bool QORFileBasedIO::qorSeek(int64_t offset) {
  return file != nullptr && offset >= 0 && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

int64_t QORFileBasedIO::qorLength() {
  if (file == nullptr) return -1;
  // The position is saved and restored so that measuring does not disturb reading.
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return length;
}
