/*
 * Turns rows of '#' and '.' into images of 8, 1 or 24 bits per pixel and back, so that tests can
 * state and compare pixels as text. The three makers share `filled`, which checks the rows and
 * supplies a zeroed buffer, and then write their own pixel layout into it. rowsOf reverses all
 * three layouts. The remaining helpers capture a QORException, make a flat gray image and read one
 * colour pixel.
 */
#include "image_fixtures.h"

#include <cstring>
#include <stdexcept>

#include "QORException.h"

namespace {

// checkedSize returns the width shared by all rows, or throws.
int checkedWidth(const std::vector<std::string>& rows) {
  // The first row sets the width the others must match; no rows at all give width 0.
  const size_t width = rows.size() == 0 ? 0 : rows.begin()->size();
  for (const std::string& row : rows) {
    if (row.size() != width) throw std::invalid_argument("image rows differ in length");
    for (char c : row) {
      if (c != '#' && c != '.') throw std::invalid_argument("image rows hold only '#' and '.'");
    }
  }
  return static_cast<int>(width);
}

// filled makes an image of the rows' size and depth with a buffer of zero bytes.
QORImage filled(const std::vector<std::string>& rows, int bitsPerPixel) {
  QORImage image(checkedWidth(rows), static_cast<int>(rows.size()), bitsPerPixel);
  const int64_t bytes = image.qorImageBytes();
  // make_unique zeroes the array, which bitImageFromRows depends on: it sets only the white bits
  // and leaves ink and pad bits as they are. An image of no bytes gets no buffer.
  if (bytes > 0) image.qorSetImageData(std::make_unique<uint8_t[]>(static_cast<size_t>(bytes)));
  return image;
}

}  // namespace

QORImage imageFromRows(std::initializer_list<std::string> rows) {
  return imageFromRows(std::vector<std::string>(rows));
}

QORImage imageFromRows(const std::vector<std::string>& rows) {
  QORImage image = filled(rows, 8);
  // The pointer runs on from row to row without consulting bytesPerRow, so this holds only while
  // 8-bit rows carry no pad bytes. colorImageFromRows relies on the same for 24 bits.
  uint8_t* p = image.qorGetImageData();
  for (const std::string& row : rows)
    for (char c : row) *p++ = c == '#' ? 0 : 255;
  return image;
}

QORImage bitImageFromRows(std::initializer_list<std::string> rows) {
  QORImage image = filled(std::vector<std::string>(rows), 1);
  int y = 0;
  for (const std::string& row : rows) {
    // The leftmost pixel is the highest bit of its byte: x = 10 falls in byte 1 with mask 0x80 >>
    // 2 = 0x20.
    uint8_t* line = image.qorGetImageData() + static_cast<size_t>(y) * image.head.bytesPerRow;
    for (size_t x = 0; x < row.size(); ++x)
      if (row[x] == '.') line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    ++y;
  }
  return image;
}

QORImage colorImageFromRows(std::initializer_list<std::string> rows) {
  QORImage image = filled(std::vector<std::string>(rows), 24);
  uint8_t* p = image.qorGetImageData();
  for (const std::string& row : rows)
    for (char c : row)
      for (int k = 0; k < 3; ++k) *p++ = c == '#' ? 0 : 255;
  return image;
}

std::vector<std::string> rowsOf(const QORImage& image) {
  std::vector<std::string> rows;
  const uint8_t* data = image.qorGetImageData();
  if (data == nullptr) return rows;
  const QORImageHead& h = image.head;
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* line = data + static_cast<size_t>(y) * h.bytesPerRow;
    std::string row;
    for (int x = 0; x < h.width; ++x) {
      // Stays '?' for a gray value, a mixed colour or a depth not handled below, so an unexpected
      // pixel shows up in a comparison instead of passing as black or white.
      char c = '?';
      if (h.bitsPerPixel == 1) {
        c = (line[x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';
      } else if (h.bitsPerPixel == 8) {
        c = line[x] == 0 ? '#' : line[x] == 255 ? '.' : '?';
      } else if (h.bitsPerPixel == 24) {
        const uint8_t* px = line + 3 * x;
        if (px[0] == 0 && px[1] == 0 && px[2] == 0) c = '#';
        if (px[0] == 255 && px[1] == 255 && px[2] == 255) c = '.';
      }
      row.push_back(c);
    }
    rows.push_back(row);
  }
  return rows;
}

// Only QORException is turned into a result; other exceptions pass through to the test.
RaisedError raisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const QORException& e) {
    return {e.qorGetErrorCode(), e.what()};
  }
  return {};
}

QORImage uniformGrayImage(int width, int height, uint8_t value) {
  QORImage image(width, height, 8, true);
  for (int y = 0; y < height; ++y) {
    // Fills row by row because bytesPerRow may exceed the width; pad bytes are not touched.
    std::memset(image.qorGetImageData() + static_cast<size_t>(y) * image.head.bytesPerRow, value,
                static_cast<size_t>(width));
  }
  return image;
}

Rgb colorAt(const QORImage& image, int x, int y) {
  const uint8_t* p = image.qorGetImageData() + static_cast<size_t>(y) * image.head.bytesPerRow +
                     3 * static_cast<size_t>(x);
  return {p[0], p[1], p[2]};
}
