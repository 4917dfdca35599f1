#include "QORGlobalBinarization.h"
#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"
#include "component_area.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "image_files.h"

namespace {

// kBinarizeThreshold: gray values below it are ink.
constexpr int kBinarizeThreshold = 128;

}  // namespace

// An unreadable image, and a gray or colour page that is not purely black and white, have no
// components here: genbox then writes 0, on purpose without a message.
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
}

// An unreadable image has no components: "-box" then writes only "-1".
void runBoxList(const CutterArguments& call) {
  const ComponentOptions options = parseComponentOptions(call.args);
  const QORImage page = loadCutterImage(call.args[2]);
  QORLWConnectedComponents components;
  if (page.qorHasImageData()) {
    QORGlobalBinarization binarizer(kBinarizeThreshold);
    components.qorComputeComponents(binarizer.qorBinarizeImage(page));
  }
  for (const QORLWComponent& c : components.components) {
    if (componentArea(c) <= options.filter) continue;
    call.out << "0\t" << c.left << '\t' << c.top << '\t' << c.right << '\t' << c.bottom << '\n';
  }
  call.out << "-1\n";
}
