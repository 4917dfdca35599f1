#include "QORFileBasedIO.h"

// Bodies follow in the next change.
QORFileBasedIO::QORFileBasedIO(const std::string&, const char*) {}
QORFileBasedIO::~QORFileBasedIO() = default;
int QORFileBasedIO::qorClose() { return 0; }
int QORFileBasedIO::qorFlush() { return 0; }
int32_t QORFileBasedIO::qorReadInt32(int32_t) { return 0; }
int16_t QORFileBasedIO::qorReadInt16(int32_t) { return 0; }
bool QORFileBasedIO::qorReadLine(char*, int) { return false; }
int QORFileBasedIO::qorRead(void*, size_t) { return 0; }
int QORFileBasedIO::qorWrite(const void*, size_t) { return 0; }
void QORFileBasedIO::qorWriteInt32(int32_t, int32_t) {}
void QORFileBasedIO::qorWriteInt16(int16_t, int32_t) {}
int64_t QORFileBasedIO::qorTell() { return -1; }
bool QORFileBasedIO::qorSeek(int64_t) { return false; }
int64_t QORFileBasedIO::qorLength() { return -1; }
