#pragma once
// TIFF files built byte by byte, so that a test can claim sizes libtiff would never write.

#include <cstdint>
#include <string>

// HandBuiltTiff describes a little-endian TIFF with one directory and one strip holding
// `strip`, which ends the file. A palette page gets a colour map of 0x4040 entries.
struct HandBuiltTiff {
  uint32_t width = 1;
  uint32_t height = 1;
  uint16_t bitsPerSample = 8;
  uint16_t samples = 1;
  uint16_t photometric = 1;  // black is zero
  uint16_t compression = 1;  // none
  std::string strip;
};

// handBuiltTiffBytes returns the bytes of the file `tiff` describes.
std::string handBuiltTiffBytes(const HandBuiltTiff& tiff);
