#pragma once
// Images written inline as rows of text, for tests.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "QORImage.h"

// imageFromRows makes an 8-bit image from rows of equal length: '#' is 0 (ink), '.' is 255.
// Any other character, or rows of differing lengths, throws std::invalid_argument.
QORImage imageFromRows(std::initializer_list<std::string> rows);
QORImage imageFromRows(const std::vector<std::string>& rows);
// bitImageFromRows makes a 1-bit image: '#' is bit 0 (black), '.' bit 1 (white); pad bits are 0.
QORImage bitImageFromRows(std::initializer_list<std::string> rows);
// colorImageFromRows makes a 24-bit image: '#' is 0,0,0 and '.' is 255,255,255.
QORImage colorImageFromRows(std::initializer_list<std::string> rows);
// rowsOf turns an image of any of the three depths back into rows: black (0, or 0,0,0) is '#',
// white (255, bit 1, or 255,255,255) is '.', any other value is '?'. An image without buffer
// gives no rows.
std::vector<std::string> rowsOf(const QORImage& image);

// RaisedError is what an action raised: the QORException's code and message, or code -1 and an
// empty message when it raised nothing.
struct RaisedError {
  int code = -1;
  std::string message;
};
// raisedBy runs `action` and reports the QORException it raised, if any.
RaisedError raisedBy(const std::function<void()>& action);

// uniformGrayImage makes an 8-bit image in which every pixel is `value`.
QORImage uniformGrayImage(int width, int height, uint8_t value);

// Rgb is the red, green and blue of one pixel.
using Rgb = std::array<int, 3>;
// colorAt returns pixel (x, y) of a 24-bit image; the position must lie inside it.
Rgb colorAt(const QORImage& image, int x, int y);
