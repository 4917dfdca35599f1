#pragma once
// QORImageConverter: conversions between the 1-, 8- and 24-bit depths, raising and non-raising.

#include <cstdint>
#include <memory>

#include "QORImage.h"

// QORImageConverter converts images between depths; every operation returns a new image and
// raises QORException on bad input. Gray weighting: (299 R + 587 G + 114 B) / 1000, truncated.
class QORImageConverter {
 public:
  // qorBit2Byte widens a 1-bit image to 8 bits: bit 1 gives 255, bit 0 gives 0. Resolutions and
  // unit are copied. Raises 5 without buffer, 7 when not 1-bit.
  static QORImage qorBit2Byte(const QORImage& src);
  // qorGray2Color copies each byte of an 8-bit image into red, green and blue. Resolutions and
  // unit are copied. Raises 7 when not 8-bit, 5 without buffer.
  static QORImage qorGray2Color(const QORImage& src);
  // qorBit2Color widens a 1-bit image to 24 bits (white 255,255,255, black 0,0,0). Resolutions
  // and unit are copied. Raises 5 without buffer, 7 when not 1-bit.
  static QORImage qorBit2Color(const QORImage& src);
  // qorByte2Bit narrows an 8-bit image: a byte >= threshold gives bit 1 (white), below gives 0.
  // Pad bits are 0. Resolutions and unit are copied.
  //   1. threshold 0 makes every pixel white; 255 keeps only bytes of 255 white.
  //   2. Raises 5 without buffer, 7 when not 8-bit, 7 for a threshold outside 0..255.
  static QORImage qorByte2Bit(const QORImage& src, int32_t threshold);
  // qorColor2Gray weights a 24-bit image to 8 bits; the result has a fresh header (resolutions
  // 0, unit 1). Raises 7 when not 24-bit, 5 without buffer.
  static QORImage qorColor2Gray(const QORImage& src);
  // qorDownscaleColor2Binary_threshold makes a 1-bit image in which a pixel is white exactly
  // when each channel i is at or above ti. Raises 7 for imageKind Binary or a source not 24-bit.
  static QORImage qorDownscaleColor2Binary_threshold(const QORImage& src, int32_t t0, int32_t t1,
                                                     int32_t t2);
  // qorDownscaleColor2Binary_percentThreshold thresholds channel i at
  // trunc(fraction * (low_i + high_i)), where low and high come from one pass in pixel order:
  // a value below low lowers it, otherwise a value above high raises high.
  //   1. Raises 7 for a fraction outside 0.0..1.0 (checked first), then for imageKind Binary.
  static QORImage qorDownscaleColor2Binary_percentThreshold(const QORImage& src, double fraction);
  // qorConvertImage brings a 1-, 8- or 24-bit image to `kind`, a QORImageKind: Binary (8-bit
  // at threshold 127, 24-bit at fraction 0.5), Gray or Colour; the same kind gives a copy.
  // Raises 5 without buffer, 3 (kinds 2, 3) or 11 (kind 1) for another depth, 11 for another
  // kind.
  static QORImage qorConvertImage(const QORImage& src, int32_t kind);
};

// The heap family does the same conversions without raising or printing: each returns a new
// image owned by the caller, or null when the input does not fit.

// qorNewBit2Byte: as qorBit2Byte, binaryState Binary; null for a null source, no buffer, not 1-bit.
std::unique_ptr<QORImage> qorNewBit2Byte(const QORImage* src);
// qorNewGray2Color: as qorGray2Color; null when not 8-bit or without buffer.
std::unique_ptr<QORImage> qorNewGray2Color(const QORImage* src);
// qorNewBit2Color: as qorBit2Color; null for a null source, no buffer, not 1-bit.
std::unique_ptr<QORImage> qorNewBit2Color(const QORImage* src);
// qorNewByte2Bit: as qorByte2Bit with binaryState Binary and resolutions 0; null without buffer,
// when not 8-bit or for a threshold outside 0..255.
std::unique_ptr<QORImage> qorNewByte2Bit(const QORImage* src, int32_t threshold);
// qorNewColor2Gray: as qorColor2Gray; null when not 24-bit or without buffer.
std::unique_ptr<QORImage> qorNewColor2Gray(const QORImage* src);
// qorNewChannelImage: as QORImage::qorGetChannelImage; null without buffer, when not 24-bit or
// for a channel above 2.
std::unique_ptr<QORImage> qorNewChannelImage(const QORImage* src, int32_t channel);
// qorNewMergeChannels: as QORImage::qorMergeChannelImage; null when an input is missing, has no
// buffer, is not 8-bit, or the sizes differ.
std::unique_ptr<QORImage> qorNewMergeChannels(const QORImage* c0, const QORImage* c1,
                                              const QORImage* c2);
// qorNewColor2Binary_threshold: as qorDownscaleColor2Binary_threshold with binaryState Binary; null
// unless the source is a 24-bit image of imageKind Colour with a buffer.
std::unique_ptr<QORImage> qorNewColor2Binary_threshold(const QORImage* src, int32_t t0,
                                                       int32_t t1, int32_t t2);
// qorNewColor2Binary_percentThreshold: as qorDownscaleColor2Binary_percentThreshold; null for a
// fraction outside 0.0..1.0 or a source that qorNewColor2Binary_threshold refuses.
std::unique_ptr<QORImage> qorNewColor2Binary_percentThreshold(const QORImage* src,
                                                              double fraction);
// qorNewConvertImage: as QORImageConverter::qorConvertImage through this family (copies by
// qorClone); null for a null source, no buffer, a kind not 1..3 or a depth not 1, 8 or 24.
std::unique_ptr<QORImage> qorNewConvertImage(const QORImage* src, int32_t kind);
