#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"
#include "component_area.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "cutter_failure.h"
#include "image_files.h"

// A gray or colour page that is not purely black and white has no components here: genbox
// then writes 0, on purpose without a message. An unreadable image also gives the count 0, so
// that a reader of the list sees an empty one, and then fails with "error openning image".
void runGenbox(const CutterArguments& call) {
  QORImage page = loadCutterImage(call.args[2]);
  if (page.head.bitsPerPixel == 1 && page.qorHasImageData()) {
    page = QORImageConverter::qorBit2Byte(page);
  }
  QORLWConnectedComponents components;
  components.qorComputeComponents(page);
  call.out << components.components.size() << '\n';
  for (const QORLWComponent& c : components.components) {
    call.out << c.left << '\t' << c.top << '\t' << (c.right - c.left + 1) << '\t'
             << (c.bottom - c.top + 1) << '\n';
  }
  if (!page.qorHasImageData()) failCutter("error openning image");
}

// An unreadable image has no components: "-box" then writes only "-1" and fails with
// "error openning image".
void runBoxList(const CutterArguments& call) {
  const ComponentOptions options = parseComponentOptions(call.args);
  const QORImage binary = loadBinarizedPage(call.args[2]);
  QORLWConnectedComponents components;
  components.qorComputeComponents(binary);
  for (const QORLWComponent& c : components.components) {
    if (componentArea(c) <= options.filter) continue;
    call.out << "0\t" << c.left << '\t' << c.top << '\t' << c.right << '\t' << c.bottom << '\n';
  }
  call.out << "-1\n";
  if (!binary.qorHasImageData()) failCutter("error openning image");
}
