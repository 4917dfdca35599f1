/*
 * Wraps a plain function in a rewriter object, so that rewriteZonesWith can hand it to the shared
 * zone pass.
 */
#include "zone_function_pass.h"

#include "segmentation/zone_pass.h"

namespace {

class FunctionRewriter : public ZoneRewriter {
 public:
  explicit FunctionRewriter(const ZoneLineFunction& rewrite) : rewrite_(rewrite) {}
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    return rewrite_(zoneLine, page);
  }

 private:
  // Held by reference, not copied: the function must outlive the rewriter, which here lives for
  // one rewriteZonesWith call.
  const ZoneLineFunction& rewrite_;
};

}  // namespace

void rewriteZonesWith(const QORImage& page, const std::u16string& inputPath,
                      const std::u16string& outputPath, const ZoneLineFunction& rewrite) {
  FunctionRewriter rewriter(rewrite);
  rewriteTextLineZones(page, inputPath, outputPath, rewriter);
}
