#pragma once
// QORException: the one error type of the image library.

#include <cstdint>
#include <exception>
#include <string>

// QORException carries a numeric code and a message that names the library source file, the
// line and the failed operation. The message is composed as:
//   1. the source file, cut after its last backslash when that backslash is not at position 0;
//   2. ":<line>: " when the line is not 0;
//   3. the text.
// So ("..\\src\\QORImage", 479, "<QORImage::qorSetPixel()> Image data is null!!") reads
// "QORImage:479: <QORImage::qorSetPixel()> Image data is null!!"; a null source file and line 0
// give the text alone.
class QORException : public std::exception {
 public:
  QORException(int code, const std::string& text, const char* sourceFile = nullptr, int line = 0);
  QORException(const QORException& other) = default;
  QORException& operator=(const QORException& other) = default;
  ~QORException() override = default;

  // what returns the composed message.
  const char* what() const noexcept override;
  // qorGetErrorCode returns the numeric code given at construction.
  int qorGetErrorCode() const noexcept { return errorCode; }

 private:
  std::string message;
  int32_t errorCode;
};
