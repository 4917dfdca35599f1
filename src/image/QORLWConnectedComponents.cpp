#include "QORLWConnectedComponents.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "QORException.h"
#include "QORImage.h"
#include "QORImageConverter.h"

namespace {

// A row is cut into runs 64 pixels at a time: its ink is first packed into 64-bit words (bit 1
// for ink, the bits after the row's last pixel 0) and the runs start and end at the bits that
// differ from the bit before them.

constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;
// kBinaryInkBelow: in a binarized 8-bit image the bytes below it are ink.
constexpr int32_t kBinaryInkBelow = 127;

// loadBytes reads eight pixels with pixel i in byte i (bits 8i .. 8i + 7) of the word.
uint64_t loadBytes(const uint8_t* p) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= static_cast<uint64_t>(p[i]) << (8 * i);
  return word;
}

// notBinaryBits is non-zero when one of the eight bytes is neither 0 nor 255.
uint64_t notBinaryBits(uint64_t word) { return word ^ (((word >> 7) & kOnes) * 0xFF); }

// onlyZeroAnd255 tells whether every pixel of the 8-bit rows is 0 or 255.
bool onlyZeroAnd255(const uint8_t* pixels, int32_t width, int32_t height, int64_t stride) {
  const int32_t whole = width / 8;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * stride;
    uint64_t notBinary = 0;
    for (int32_t g = 0; g < whole; ++g) notBinary |= notBinaryBits(loadBytes(row + 8 * g));
    for (int32_t x = 8 * whole; x < width; ++x) notBinary |= row[x] != 0 && row[x] != 255;
    if (notBinary != 0) return false;
  }
  return true;
}

struct RowRun {
  int32_t start;
  int32_t end;
  int32_t label;  // -1 until the labelling gives the run a component
};

// InkBitOrder says where pixel 64w + i of a row stands in ink word w.
enum class InkBitOrder {
  kLowFirst,   // bit i
  kHighFirst,  // bit 63 - i
};

// runsOfInkWords fills `runs` with the runs of the ink words of a row of `width` pixels.
template <InkBitOrder kOrder>
void runsOfInkWords(const uint64_t* words, int32_t width, std::vector<RowRun>& runs) {
  runs.clear();
  bool inInk = false;
  const int32_t count = (width + 63) / 64;
  for (int32_t w = 0; w < count; ++w) {
    const uint64_t ink = words[w];
    // A set bit of `changes` is a pixel that differs from the one before it.
    uint64_t changes;
    if constexpr (kOrder == InkBitOrder::kLowFirst) {
      changes = ink ^ ((ink << 1) | (inInk ? 1u : 0u));
    } else {
      changes = ink ^ ((ink >> 1) | (inInk ? uint64_t{1} << 63 : 0u));
    }
    while (changes != 0) {
      int at;
      if constexpr (kOrder == InkBitOrder::kLowFirst) {
        at = std::countr_zero(changes);
        changes &= changes - 1;
      } else {
        at = std::countl_zero(changes);
        changes ^= uint64_t{1} << (63 - at);
      }
      if (inInk) {
        runs.back().end = 64 * w + at;
      } else {
        runs.push_back({64 * w + at, 0, -1});
      }
      inInk = !inInk;
    }
  }
  // A run reaching the right border ends at the width.
  if (inInk) runs.back().end = width;
}

// ByteRunExtractor cuts one 8-bit row into its ink runs, the bytes below the threshold.
class ByteRunExtractor {
 public:
  ByteRunExtractor(int32_t width, int32_t threshold)
      : width_(width), threshold_(threshold), words_(static_cast<size_t>(width + 63) / 64) {}

  void extract(const uint8_t* row, std::vector<RowRun>& runs) {
    const int32_t whole = width_ / 64;
    for (int32_t w = 0; w < whole; ++w) words_[w] = inkOf64(row + 64 * w);
    if (whole < static_cast<int32_t>(words_.size())) {
      uint64_t word = 0;
      for (int32_t x = 64 * whole; x < width_; ++x) {
        word |= static_cast<uint64_t>(row[x] < threshold_) << (x - 64 * whole);
      }
      words_[whole] = word;
    }
    runsOfInkWords<InkBitOrder::kLowFirst>(words_.data(), width_, runs);
  }

 private:
  // inkOf64 packs 64 bytes into one word, bit i for byte i below the threshold.
  uint64_t inkOf64(const uint8_t* p) const {
#if defined(__SSE2__)
    // Unsigned bytes compare as signed ones once their high bits are flipped.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold_ ^ 0x80));
    uint64_t word = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i ink = _mm_cmplt_epi8(_mm_xor_si128(bytes, flip), limit);
      word |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(ink))) << (16 * k);
    }
    return word;
#else
    uint64_t word = 0;
    for (int i = 0; i < 64; ++i) word |= static_cast<uint64_t>(p[i] < threshold_) << i;
    return word;
#endif
  }

  int32_t width_;
  int32_t threshold_;
  std::vector<uint64_t> words_;
};

// BitRunExtractor cuts one row of a 1-bit image into its ink runs (bit 0 is ink). Pad bits
// after the row's last pixel count as background.
class BitRunExtractor {
 public:
  explicit BitRunExtractor(int32_t width)
      : width_(width), rowBytes_((width + 7) / 8), words_(static_cast<size_t>(width + 63) / 64) {}

  void extract(const uint8_t* row, std::vector<RowRun>& runs) {
    const int32_t count = static_cast<int32_t>(words_.size());
    for (int32_t w = 0; w < count; ++w) {
      words_[w] = ~loadHighFirst(row + 8 * w, std::min(8, rowBytes_ - 8 * w));
    }
    if (width_ % 64 != 0) words_[count - 1] &= ~uint64_t{0} << (64 - width_ % 64);
    runsOfInkWords<InkBitOrder::kHighFirst>(words_.data(), width_, runs);
  }

 private:
  // loadHighFirst reads `count` (1..8) bytes as the high end of a word, the first byte highest.
  static uint64_t loadHighFirst(const uint8_t* p, int count) {
    uint64_t word = 0;
    if (count == 8) {
      std::memcpy(&word, p, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      return word;
    }
    for (int i = 0; i < count; ++i) word |= static_cast<uint64_t>(p[i]) << (56 - 8 * i);
    return word;
  }

  int32_t width_;
  int32_t rowBytes_;
  std::vector<uint64_t> words_;
};

[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORLWConnectedComponents", line);
}

[[noreturn]] void outOfMemory(const char* table) {
  std::printf("Error. Out of memory - %s\n", table);
  std::fflush(stdout);
  std::exit(EXIT_FAILURE);
}

struct RunRecord {
  int32_t row;
  int32_t start;
  int32_t end;
  int32_t next;  // next run of the component's list, or of the free list; -1 ends it
};

struct ComponentRecord {
  int32_t top;
  int32_t bottom;
  int32_t left;
  int32_t right;
  int32_t head;      // most recent run
  int32_t tail;      // oldest run of the kept part; absorbed runs are linked after it
  int32_t runCount;
  int32_t lastRow;   // row of the latest run
  bool emitted;
};

// Labeller joins the runs of neighbouring rows into 8-connected components and emits each
// component, with its run list, when it is complete.
class Labeller {
 public:
  explicit Labeller(const QORComponentVisitor& visit) : visit_(visit) {}

  void firstRow(std::vector<RowRun>& current) {
    for (RowRun& run : current) startComponent(0, run);
  }

  void nextRow(int32_t row, std::vector<RowRun>& previous, std::vector<RowRun>& current) {
    size_t p = 0;
    size_t c = 0;
    while (p < previous.size() && c < current.size()) {
      RowRun& prev = previous[p];
      RowRun& cur = current[c];
      if (cur.end < prev.start) {
        if (cur.label < 0) startComponent(row, cur);
        ++c;
        continue;
      }
      if (prev.end < cur.start) {
        ++p;
        continue;
      }
      const int32_t prevLabel = resolve(prev.label);
      if (cur.label < 0) {
        cur.label = prevLabel;
        addRun(prevLabel, row, cur);
      } else {
        const int32_t curLabel = resolve(cur.label);
        if (curLabel != prevLabel) merge(row, curLabel, prevLabel);
      }
      // Advance the run that ends first; with equal ends neither touches the other's next.
      if (prev.end <= cur.end) {
        ++p;
      } else {
        ++c;
      }
    }
    for (; c < current.size(); ++c) {
      if (current[c].label < 0) startComponent(row, current[c]);
    }

    // Components of the previous row that got no run in this one are complete.
    for (const RowRun& prev : previous) {
      const int32_t label = resolve(prev.label);
      ComponentRecord& comp = comps_[label];
      if (comp.lastRow != row && !comp.emitted) {
        emit(label);
        finished_.push_back(label);
      }
    }
    for (RowRun& run : current) run.label = resolve(run.label);
    for (int32_t label : absorbed_) {
      alias_[label] = label;
      freeLabels_.push_back(label);
    }
    absorbed_.clear();
    for (int32_t label : finished_) freeLabels_.push_back(label);
    finished_.clear();
  }

  void lastRow(const std::vector<RowRun>& current) {
    for (const RowRun& run : current) {
      const int32_t label = resolve(run.label);
      if (!comps_[label].emitted) emit(label);
    }
  }

 private:
  int32_t resolve(int32_t label) {
    int32_t root = label;
    while (alias_[root] != root) root = alias_[root];
    while (alias_[label] != root) {
      const int32_t next = alias_[label];
      alias_[label] = root;
      label = next;
    }
    return root;
  }

  int32_t newComponent() {
    int32_t label;
    if (!freeLabels_.empty()) {
      label = freeLabels_.back();
      freeLabels_.pop_back();
    } else {
      label = static_cast<int32_t>(comps_.size());
      try {
        comps_.emplace_back();
        alias_.push_back(label);
      } catch (const std::bad_alloc&) {
        outOfMemory("D->ComponentList");
      }
    }
    comps_[label] = ComponentRecord{0, 0, 0, 0, -1, -1, 0, -1, false};
    return label;
  }

  void startComponent(int32_t row, RowRun& run) {
    run.label = newComponent();
    addRun(run.label, row, run);
  }

  int32_t newRun() {
    if (freeRun_ >= 0) {
      const int32_t index = freeRun_;
      freeRun_ = runs_[index].next;
      return index;
    }
    try {
      runs_.emplace_back();
    } catch (const std::bad_alloc&) {
      outOfMemory("T->R");
    }
    return static_cast<int32_t>(runs_.size() - 1);
  }

  void addRun(int32_t label, int32_t row, const RowRun& run) {
    const int32_t index = newRun();
    ComponentRecord& comp = comps_[label];
    if (comp.head < 0) {
      comp.top = row;
      comp.left = run.start;
      comp.right = run.end - 1;
      comp.tail = index;
    }
    runs_[index] = RunRecord{row, run.start, run.end, comp.head};
    comp.head = index;
    ++comp.runCount;
    comp.left = std::min(comp.left, run.start);
    comp.right = std::max(comp.right, run.end - 1);
    comp.bottom = row;
    comp.lastRow = row;
  }

  // merge moves `absorbed` into `kept`: the absorbed runs follow the kept ones.
  void merge(int32_t row, int32_t kept, int32_t absorbed) {
    ComponentRecord& keep = comps_[kept];
    const ComponentRecord& gone = comps_[absorbed];
    keep.top = std::min(keep.top, gone.top);
    keep.left = std::min(keep.left, gone.left);
    keep.right = std::max(keep.right, gone.right);
    keep.bottom = row;
    runs_[keep.tail].next = gone.head;
    keep.tail = gone.tail;
    keep.runCount += gone.runCount;
    keep.lastRow = std::max(keep.lastRow, gone.lastRow);
    alias_[absorbed] = kept;
    absorbed_.push_back(absorbed);
  }

  void emit(int32_t label) {
    ComponentRecord& comp = comps_[label];
    comp.emitted = true;
    try {
      spans_.clear();
      for (int32_t index = comp.head; index >= 0; index = runs_[index].next) {
        const RunRecord& record = runs_[index];
        spans_.push_back({record.row, record.start, record.end});
      }
    } catch (const std::bad_alloc&) {
      outOfMemory("D->ComponentList");
    }
    visit_({comp.top, comp.bottom, comp.left, comp.right, comp.runCount}, spans_.data());
    runs_[comp.tail].next = freeRun_;
    freeRun_ = comp.head;
  }

  const QORComponentVisitor& visit_;
  std::vector<QORRunSpan> spans_;  // the run list of the component being emitted
  std::vector<ComponentRecord> comps_;
  std::vector<int32_t> alias_;
  std::vector<int32_t> freeLabels_;
  std::vector<int32_t> absorbed_;
  std::vector<int32_t> finished_;
  std::vector<RunRecord> runs_;
  int32_t freeRun_ = -1;
};

// labelRows runs the labelling over `height` rows of `stride` bytes, cut into runs by `extractor`.
template <typename Extractor>
void labelRows(int32_t width, int32_t height, Extractor extractor, const uint8_t* pixels,
               int64_t stride, const QORComponentVisitor& visit) {
  Labeller labeller(visit);
  std::vector<RowRun> previous;
  std::vector<RowRun> current;
  previous.reserve(static_cast<size_t>(width) / 2 + 1);
  current.reserve(static_cast<size_t>(width) / 2 + 1);
  for (int32_t y = 0; y < height; ++y) {
    extractor.extract(pixels + y * stride, current);
    if (y == 0) {
      labeller.firstRow(current);
    } else {
      labeller.nextRow(y, previous, current);
    }
    std::swap(previous, current);
  }
  labeller.lastRow(previous);
}

QORImage whiteByteImage(int32_t width, int32_t height) { return QORImage(width, height, 8, true); }

}  // namespace

QORImage QORLWComponent::qorGetImage() const {
  QORImage image = whiteByteImage(right - left + 1, bottom - top + 1);
  uint8_t* pixels = image.qorGetImageData();
  if (pixels == nullptr) return image;
  const int64_t stride = image.head.bytesPerRow;
  for (const QORDataruns& run : runs) {
    std::memset(pixels + (run.row - top) * stride + (run.start - left), 0,
                static_cast<size_t>(run.end - run.start));
  }
  return image;
}

bool qorVisitComponents(const QORImage& image, const QORComponentVisitor& visit) {
  const QORImageHead& head = image.head;
  if (!image.qorHasImageData() || head.bitsPerPixel != 8 || head.width <= 0 ||
      head.height <= 0 || head.binaryState == 2) {
    return false;
  }
  const bool checkBinary = head.binaryState != 1;
  const uint8_t* pixels = image.qorGetImageData();
  const int64_t stride = head.bytesPerRow;
  // Refusing after some components were visited would break the promise to visit none, so
  // the bytes are checked before the labelling starts.
  if (checkBinary && !onlyZeroAnd255(pixels, head.width, head.height, stride)) return false;
  labelRows(head.width, head.height, ByteRunExtractor(head.width, kBinaryInkBelow), pixels, stride,
            visit);
  return true;
}

bool qorVisitBitComponents(const QORImage& image, const QORComponentVisitor& visit) {
  const QORImageHead& head = image.head;
  if (!image.qorHasImageData() || head.bitsPerPixel != 1 || head.width <= 0 ||
      head.height <= 0) {
    return false;
  }
  labelRows(head.width, head.height, BitRunExtractor(head.width), image.qorGetImageData(),
            head.bytesPerRow, visit);
  return true;
}

namespace {

// visitBelow labels the bytes of an 8-bit image below `threshold`.
bool visitBelow(const QORImage& gray, int32_t threshold, const QORComponentVisitor& visit) {
  const QORImageHead& head = gray.head;
  if (!gray.qorHasImageData() || head.width <= 0 || head.height <= 0) return false;
  labelRows(head.width, head.height, ByteRunExtractor(head.width, threshold),
            gray.qorGetImageData(), head.bytesPerRow, visit);
  return true;
}

}  // namespace

bool qorVisitPageComponents(const QORImage& page, int32_t threshold,
                            const QORComponentVisitor& visit) {
  if (threshold < 0 || threshold > 255) {
    raise(14, "<qorVisitPageComponents()> threshold must between 0 and 255", 1);
  }
  if (!page.qorHasImageData()) return false;
  switch (page.head.bitsPerPixel) {
    case 1:
      return qorVisitBitComponents(page, visit);
    case 8:
      return visitBelow(page, threshold, visit);
    case 24:
      return visitBelow(QORImageConverter::qorColor2Gray(page), threshold, visit);
    default:
      return false;
  }
}

bool QORLWConnectedComponents::qorComputeComponents(const QORImage& image) {
  // A refused image is refused before any component is visited, so nothing changes then.
  const bool labelled =
      qorVisitComponents(image, [this](const QORComponentBox& box, const QORRunSpan* runs) {
        try {
          QORLWComponent& c = components.emplace_back();
          c.top = box.top;
          c.bottom = box.bottom;
          c.left = box.left;
          c.right = box.right;
          c.runs.resize(static_cast<size_t>(box.runCount));
          for (QORDataruns& run : c.runs) {
            run.row = runs->row;
            run.start = runs->start;
            run.end = runs->end;
            ++runs;
          }
        } catch (const std::bad_alloc&) {
          outOfMemory("D->ComponentList");
        }
      });
  if (!labelled) return false;
  qorSelectAll();
  return true;
}

std::vector<QORLWComponent> QORLWConnectedComponents::qorGetComponents() const {
  return components;
}

std::vector<QORLWComponent> QORLWConnectedComponents::qorGetSelectedComponents() const {
  std::vector<QORLWComponent> selected;
  selected.reserve(selection.size());
  for (int index : selection) selected.push_back(components[static_cast<size_t>(index)]);
  return selected;
}

void QORLWConnectedComponents::qorSelectAll() {
  selection.resize(components.size());
  for (size_t i = 0; i < selection.size(); ++i) selection[i] = static_cast<int>(i);
}

namespace {

template <typename Pass>
int narrowSelection(const std::vector<QORLWComponent>& components, std::vector<int>& selection,
                    Pass pass) {
  if (selection.empty()) return 0;
  std::erase_if(selection, [&](int index) {
    const QORLWComponent& c = components[static_cast<size_t>(index)];
    return !pass(c.right - c.left + 1, c.bottom - c.top + 1, c);
  });
  return static_cast<int>(selection.size());
}

}  // namespace

int QORLWConnectedComponents::qorSelectByHeight(int min, int max) {
  return narrowSelection(components, selection, [&](int, int h, const QORLWComponent&) {
    return min <= h && h <= max;
  });
}

int QORLWConnectedComponents::qorSelectByWidth(int min, int max) {
  return narrowSelection(components, selection, [&](int w, int, const QORLWComponent&) {
    return min <= w && w <= max;
  });
}

int QORLWConnectedComponents::qorSelectByRows(int minTop, int maxBottom) {
  return narrowSelection(components, selection, [&](int, int, const QORLWComponent& c) {
    return c.top >= minTop && c.bottom <= maxBottom;
  });
}

int QORLWConnectedComponents::qorSelectByColumns(int minLeft, int maxRight) {
  return narrowSelection(components, selection, [&](int, int, const QORLWComponent& c) {
    return c.left >= minLeft && c.right <= maxRight;
  });
}

int QORLWConnectedComponents::qorSelectLargerThan(float minWidth, float minHeight) {
  return narrowSelection(components, selection, [&](int w, int h, const QORLWComponent&) {
    return static_cast<float>(h) > minHeight && static_cast<float>(w) > minWidth;
  });
}

int QORLWConnectedComponents::qorSelectBySize(float maxWidth, float maxHeight) {
  return narrowSelection(components, selection, [&](int w, int h, const QORLWComponent&) {
    return static_cast<float>(h) < maxHeight && static_cast<float>(w) < maxWidth;
  });
}

QORImage QORLWConnectedComponents::qorComponentImage() const {
  int32_t maxRight = 0;
  int32_t maxBottom = 0;
  for (int index : selection) {
    const QORLWComponent& c = components[static_cast<size_t>(index)];
    maxRight = std::max(maxRight, c.right);
    maxBottom = std::max(maxBottom, c.bottom);
  }
  QORImage image = whiteByteImage(maxRight + 1, maxBottom + 1);
  uint8_t* pixels = image.qorGetImageData();
  const int64_t stride = image.head.bytesPerRow;
  for (int index : selection) {
    for (const QORDataruns& run : components[static_cast<size_t>(index)].runs) {
      std::memset(pixels + run.row * stride + run.start, 0,
                  static_cast<size_t>(run.end - run.start));
    }
  }
  return image;
}
