#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "QORLWConnectedComponents.h"
#include "component_area.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "cutter_failure.h"
#include "image_files.h"

namespace {

// appendLine appends the numbers separated by tabs and a line end to `text`.
void appendLine(std::string& text, std::initializer_list<int64_t> numbers) {
  char buffer[24];
  bool first = true;
  for (int64_t number : numbers) {
    if (!first) text += '\t';
    first = false;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    text.append(buffer, end);
  }
  text += '\n';
}

}  // namespace

// A gray or colour page that is not purely black and white has no components here: genbox
// then writes 0, on purpose without a message. An unreadable image also gives the count 0, so
// that a reader of the list sees an empty one, and then fails with "error openning image".
void runGenbox(const CutterArguments& call) {
  const QORImage page = loadCutterImage(call.args[2]);
  std::string boxes;
  int64_t count = 0;
  const auto addBox = [&](const QORComponentBox& c, const QORRunSpan*) {
    ++count;
    appendLine(boxes, {c.left, c.top, int64_t{c.right} - c.left + 1, int64_t{c.bottom} - c.top + 1});
  };
  // A 1-bit page is labelled as its 0/255 widening would be; other depths as they are (a
  // 24-bit page is refused).
  if (page.head.bitsPerPixel == 1) {
    qorVisitBitComponents(page, addBox);
  } else {
    qorVisitComponents(page, addBox);
  }
  std::string text;
  appendLine(text, {count});
  call.out << text << boxes;
  if (!page.qorHasImageData()) failCutter("error openning image");
}

// An unreadable image has no components: "-box" then writes only "-1" and fails with
// "error openning image".
void runBoxList(const CutterArguments& call) {
  const ComponentOptions options = parseComponentOptions(call.args);
  const QORImage page = loadCutterImage(call.args[2]);
  std::string boxes;
  qorVisitPageComponents(page, kBinarizeThreshold,
                         [&](const QORComponentBox& c, const QORRunSpan*) {
                           if (componentArea(c) <= options.filter) return;
                           appendLine(boxes, {0, c.left, c.top, c.right, c.bottom});
                         });
  boxes += "-1\n";
  call.out << boxes;
  if (!page.qorHasImageData()) failCutter("error openning image");
}
