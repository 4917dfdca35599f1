#pragma once
// QORTIFFStrips: the stored strips and tiles of a TIFF page against the bytes the file holds,
// checked before a reader allocates the page.

#include <cstdint>

// TIFF is libtiff's handle; <tiffio.h> stays out of the library's headers.
typedef struct tiff TIFF;

// QORTIFFRead names the strips and tiles a reader decodes, and how much of each.
enum class QORTIFFRead {
  // The page's own reader: strips in order, each into the space the page buffer has left, or
  // the tiles of the first plane, each whole.
  Direct,
  // libtiff's RGBA reader: every strip and tile of every plane, each whole.
  Whole,
};

// qorTIFFFileHoldsPage tells whether the strips or tiles of the current directory of `tiff`
// can decode to what `read` asks of them, given a page buffer of `pageBytes` bytes (Direct
// only). A strip or tile can give no more than:
//   1. uncompressed: the bytes the file holds from its offset on;
//   2. Group 3 and 4 fax: 8 rows per stored byte (every row costs at least one bit), and at
//      most kQORFaxExpansion bytes per stored byte (so a blank page up to that many pixels
//      wide still loads; a blank A4 page at 600 dpi is 4960);
//   3. PackBits 128, LZW 4096 and Deflate 2048 bytes per stored byte, each above the most its
//      format can give (64: 128 bytes from 2; about 2560: a 12-bit code for a string of 3840
//      bytes; 1032: 258 bytes from 2 bits);
//   4. any other scheme (JPEG among them, whose decoder pads a short stream): 1024 bytes per
//      stored byte, checked only when the page asks for more than 64 MiB.
// Stored bytes are the byte count, cut at the end of the file. When a strip or tile cannot
// give what is asked, it is reported through libtiff's error handler (module "QORTIFFImage")
// and the answer is false; the caller then refuses the page as a read error, before anything
// is allocated.
bool qorTIFFFileHoldsPage(TIFF* tiff, QORTIFFRead read, int64_t pageBytes);

// kQORFaxExpansion bounds the decoded bytes per stored byte of a Group 3 or 4 strip or tile.
inline constexpr int64_t kQORFaxExpansion = 16384;
