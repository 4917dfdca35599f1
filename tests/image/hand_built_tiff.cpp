/*
 * Assembles a minimal little-endian TIFF in memory from caller-chosen field values, which are
 * written as given and not checked against the strip. Directory entries are collected first,
 * offsets are filled in once their number is known, and the bytes are then appended in file order.
 */
#include "hand_built_tiff.h"

#include <vector>

namespace {

struct IfdEntry {
  uint16_t tag;
  uint16_t type;  // 3 SHORT, 4 LONG
  uint32_t count;
  uint32_t value;
};

void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string handBuiltTiffBytes(const HandBuiltTiff& tiff) {
  const bool palette = tiff.photometric == 3;
  const std::string colormap =
      palette ? std::string(3 * 2 * (size_t{1} << tiff.bitsPerSample), '\x40') : "";
  // TIFF wants directory entries in ascending tag order, so a new one belongs at its sorted place.
  std::vector<IfdEntry> entries = {
      {256, 4, 1, tiff.width},
      {257, 4, 1, tiff.height},
      {258, 3, 1, tiff.bitsPerSample},
      {259, 3, 1, tiff.compression},
      {262, 3, 1, tiff.photometric},
      {273, 4, 1, 0},  // set below
      {277, 3, 1, tiff.samples},
      {278, 4, 1, tiff.height},
      {279, 4, 1, static_cast<uint32_t>(tiff.strip.size())},
  };
  if (palette) entries.push_back({320, 3, static_cast<uint32_t>(colormap.size() / 2), 0});
  // Layout: header, directory, colour map, strip.
  const uint32_t dataStart = static_cast<uint32_t>(8 + 2 + 12 * entries.size() + 4);
  for (IfdEntry& e : entries) {
    if (e.tag == 273) e.value = dataStart + static_cast<uint32_t>(colormap.size());
    if (e.tag == 320) e.value = dataStart;
  }
  std::string file = "II";
  put16(file, 42);
  put32(file, 8);
  put16(file, static_cast<uint16_t>(entries.size()));
  for (const IfdEntry& e : entries) {
    put16(file, e.tag);
    put16(file, e.type);
    put32(file, e.count);
    put32(file, e.value);  // a SHORT sits in the low two bytes, little-endian
  }
  put32(file, 0);
  return file + colormap + tiff.strip;
}
