#include "pagefile/page_image.h"

#include <stdexcept>
#include <utility>

#include "QORException.h"
#include "QORImage.h"
#include "QORImageConverter.h"
#include "pagefile/path_text.h"

namespace {

// loadAsIs loads the page in its own depth; empty when unreadable or not 1, 8 or 24 bits.
QORImage loadAsIs(const std::u16string& imagePath) {
  QORImage loaded;
  if (!loaded.qorLoadImage(pathBytes(imagePath)) || !loaded.qorHasImageData()) return QORImage();
  const int depth = loaded.head.bitsPerPixel;
  return depth == 1 || depth == 8 || depth == 24 ? std::move(loaded) : QORImage();
}

// loadOrThrow loads the page with `load` and turns every failure into one message naming it.
template <typename Load>
QORImage loadOrThrow(const std::u16string& imagePath, Load load) {
  const std::string name = pathBytes(imagePath);
  QORImage page;
  try {
    page = load(imagePath);
  } catch (const QORException& e) {
    throw std::runtime_error("cannot read page image: " + name + " (" + e.what() + ")");
  }
  if (!page.qorHasImageData()) {
    throw std::runtime_error("cannot read page image: " + name +
                             " (no pixel data, or a depth other than 1, 8 or 24 bits)");
  }
  return page;
}

}  // namespace

QORImage loadPageAsColor(const std::u16string& imagePath) {
  QORImage page = loadAsIs(imagePath);
  if (!page.qorHasImageData() || page.head.bitsPerPixel == 24) return page;
  return QORImageConverter::qorConvertImage(page, QORImageKind::Colour);
}

QORImage loadRequiredPage(const std::u16string& imagePath) {
  return loadOrThrow(imagePath, loadPageAsColor);
}

QORImage loadRequiredPageAsIs(const std::u16string& imagePath) {
  return loadOrThrow(imagePath, loadAsIs);
}
