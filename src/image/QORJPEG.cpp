#include "QORJPEG.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "QORImageConverter.h"

namespace {

// kFreeDecodedBytes is the decoding memory any JPEG may claim; beyond it a file must hold at
// least one byte per kMaxExpansion claimed bytes, and no file may decode to more than
// kMaxDecodedBytes of pixels. A few hundred bytes can otherwise claim a 65500 x 65500 picture,
// and libjpeg pads a stream that ends early, so a short file does decode in full.
constexpr int64_t kFreeDecodedBytes = int64_t{64} << 20;
constexpr int64_t kMaxExpansion = 1024;
constexpr int64_t kMaxDecodedBytes = int64_t{1} << 30;

// JpegErrors is libjpeg's standard error manager whose exit routine formats the message,
// shows nothing and jumps back to the reader or writer instead of ending the process.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void exitByJump(j_common_ptr common) {
  auto* errors = reinterpret_cast<JpegErrors*>(common->err);
  (*common->err->format_message)(common, errors->message);
  std::longjmp(errors->jump, 1);
}

// FileCloser closes a stdio file.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fileSize returns the length of an open file, or 0 when it cannot be found.
int64_t fileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  std::rewind(file);
  return size < 0 ? 0 : size;
}

// DecodeState is everything the decoder touches, kept outside the function that calls setjmp
// so that a jump back leaves it in a known state.
struct DecodeState {
  std::FILE* file = nullptr;
  int64_t fileBytes = 0;
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  bool created = false;
  std::unique_ptr<uint8_t[]> pixels;
  int64_t rowBytes = 0;
};

// coefficientBytes returns the memory libjpeg keeps for the whole picture's coefficients when
// it needs them all before the first row comes out (progressive and other multi-scan files):
// 64 coefficients of 2 bytes per 8 x 8 block of every component. 0 for single-scan files.
int64_t coefficientBytes(j_decompress_ptr info) {
  if (!jpeg_has_multiple_scans(info)) return 0;
  int64_t bytes = 0;
  for (int c = 0; c < info->num_components; ++c) {
    const jpeg_component_info& component = info->comp_info[c];
    bytes += int64_t{component.width_in_blocks} * component.height_in_blocks * 64 * 2;
  }
  return bytes;
}

// decode runs libjpeg over the open file. Returns false on a libjpeg error, on a component
// count other than 1 or 3 and on a picture too large for the file (see kFreeDecodedBytes).
// It holds no objects with destructors, so the jump from the error exit skips none.
bool decode(DecodeState& s) {
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = exitByJump;
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.info);
  s.created = true;
  jpeg_stdio_src(&s.info, s.file);
  jpeg_read_header(&s.info, TRUE);
  jpeg_calc_output_dimensions(&s.info);
  if (s.info.output_components != 1 && s.info.output_components != 3) return false;
  s.rowBytes = int64_t{s.info.output_width} * s.info.output_components;
  const int64_t bytes = s.rowBytes * s.info.output_height;
  const int64_t claimed = bytes + coefficientBytes(&s.info);
  if (bytes > kMaxDecodedBytes ||
      (claimed > kFreeDecodedBytes && claimed / kMaxExpansion > s.fileBytes))
    return false;
  s.pixels = QORImage::qorAllocateBuffer(bytes);
  if (!s.pixels) return false;
  jpeg_start_decompress(&s.info);
  while (s.info.output_scanline < s.info.output_height) {
    JSAMPROW row = s.pixels.get() + s.info.output_scanline * s.rowBytes;
    if (jpeg_read_scanlines(&s.info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

// EncodeState is the writer's counterpart of DecodeState.
struct EncodeState {
  std::FILE* file = nullptr;
  jpeg_compress_struct info{};
  JpegErrors errors{};
  bool created = false;
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int components = 0;
};

// encode writes the rows at quality 95. Returns false on a libjpeg error (a failed write
// included); the jump skips no destructors.
bool encode(EncodeState& s) {
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = exitByJump;
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_compress(&s.info);
  s.created = true;
  jpeg_stdio_dest(&s.info, s.file);
  s.info.image_width = static_cast<JDIMENSION>(s.width);
  s.info.image_height = static_cast<JDIMENSION>(s.height);
  s.info.input_components = s.components;
  s.info.in_color_space = s.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, 95, TRUE);
  jpeg_start_compress(&s.info, TRUE);
  const int64_t rowBytes = int64_t{s.width} * s.components;
  while (s.info.next_scanline < s.info.image_height) {
    // libjpeg takes rows as non-const but only reads them.
    JSAMPROW row = const_cast<uint8_t*>(s.pixels + s.info.next_scanline * rowBytes);
    jpeg_write_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_compress(&s.info);
  return true;
}

}  // namespace

bool qorLoadJPEGFile(const std::string& path, QORImage& image) {
  // Failures are silent on purpose: the caller sees an image without buffer.
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  DecodeState state;
  state.file = file.get();
  state.fileBytes = fileSize(file.get());
  const bool decoded = decode(state);
  if (state.created) jpeg_destroy_decompress(&state.info);
  if (!decoded) return false;

  QORImageHead& head = image.head;
  head.width = static_cast<int32_t>(state.info.output_width);
  head.height = static_cast<int32_t>(state.info.output_height);
  head.bytesPerRow = static_cast<int32_t>(state.rowBytes);
  head.channels = state.info.output_components;
  head.bitsPerPixel = state.info.output_components == 3 ? 24 : 8;
  image.qorSetImageData(std::move(state.pixels));
  return true;
}

bool qorSaveJPEGFile(const std::string& path, const QORImage& image) {
  // An image without buffer raises code 5 here.
  if (!image.qorHasImageData()) (void)image.qorGetSafeImageData();
  const QORImageHead& head = image.head;
  if (head.width <= 0 || head.height <= 0) return false;

  EncodeState state;
  std::unique_ptr<QORImage> widened;
  if (head.bitsPerPixel == 1) {
    widened = qorNewConvertImage(&image, QORImageKind::Gray);
    if (!widened) return false;
    state.pixels = widened->qorGetImageData();
    state.components = 1;
  } else if (head.bitsPerPixel == 8 || head.bitsPerPixel == 24) {
    state.pixels = image.qorGetImageData();
    state.components = head.bitsPerPixel == 24 ? 3 : 1;
  } else {
    // Other depths have no row layout libjpeg can take.
    return false;
  }
  state.width = head.width;
  state.height = head.height;
  // A header that claims longer rows than the buffer holds is not written.
  if (!widened && image.qorImageBytes() < int64_t{head.width} * state.components * head.height)
    return false;

  // A file that cannot be created writes nothing and says nothing.
  FileHandle file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  state.file = file.get();
  const bool encoded = encode(state);
  if (state.created) jpeg_destroy_compress(&state.info);
  const bool closed = std::fclose(file.release()) == 0;
  return encoded && closed;
}
