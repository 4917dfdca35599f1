#include "pagetools/textline.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "QORGlobalBinarization.h"
#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "driver/settings.h"
#include "pagefile/attributes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"
#include "pagetools/binarize_threshold.h"
#include "segmentation/cut_finder.h"
#include "segmentation/zone_pass.h"

namespace {

constexpr int kMaxComponentSize = 70;  // components this wide or tall are not letters
constexpr int kPageMargin = 80;        // components reaching this close to an edge are dropped
constexpr int kHalfWindow = 10;        // rows on each side of the 21-row average
constexpr int kMinLineSize = 10;       // narrower or lower line rectangles are dropped
constexpr uint8_t kInkBelow = 128;

// bandRows returns the band list: alternately the first row of a band and the row that ends it.
std::vector<int> bandRows(const std::vector<int>& rowProfile) {
  const int height = static_cast<int>(rowProfile.size());
  const int low = lowClusterMean(rowProfile);
  // Prefix sums make each 21-row average one subtraction.
  std::vector<long long> prefix(height + 1, 0);
  for (int y = 0; y < height; ++y) prefix[y + 1] = prefix[y] + rowProfile[y];
  std::vector<int> bands;
  for (int i = 0; i < height; ++i) {
    const int first = std::max(0, i - kHalfWindow);
    const int last = std::min(height - 1, i + kHalfWindow);
    const int average = static_cast<int>((prefix[last + 1] - prefix[first]) / (last - first + 1));
    if (average > low && bands.size() % 2 == 0) bands.push_back(i);
    // A band also ends where the average reaches 0: with L = 0 no average is ever below L.
    if ((average < low || average == 0) && bands.size() % 2 == 1) bands.push_back(i);
  }
  return bands;
}

}  // namespace

QORImage prepareLineImage(const QORImage& colorPage) {
  QORGlobalBinarization binarizer(128);
  const QORImage binary = binarizer.qorBinarizeImage(colorPage);
  const int width = colorPage.head.width;
  const int height = colorPage.head.height;

  QORLWConnectedComponents components;
  components.qorComputeComponents(binary);
  components.qorSelectBySize(kMaxComponentSize, kMaxComponentSize);
  components.qorSelectByColumns(kPageMargin, width - kPageMargin);
  components.qorSelectByRows(kPageMargin, height - kPageMargin);
  const QORImage selected = components.qorComponentImage();

  QORImage lineImage(width, height, 8, true);
  const int copyWidth = std::min(width, selected.head.width);
  const int copyHeight = std::min(height, selected.head.height);
  for (int y = 0; y < copyHeight; ++y) {
    std::memcpy(lineImage.data.get() + static_cast<size_t>(y) * width,
                selected.data.get() + static_cast<size_t>(y) * selected.head.bytesPerRow,
                static_cast<size_t>(copyWidth));
  }
  return lineImage;
}

std::vector<QORRectShape> findTextLines(const QORImage& colorPage, int maxLines) {
  const QORImage lineImage = prepareLineImage(colorPage);
  const int width = lineImage.head.width;
  const int height = lineImage.head.height;
  const uint8_t* pixels = lineImage.data.get();

  std::vector<int> rowProfile(height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    int count = 0;
    for (int x = 0; x < width; ++x) count += row[x] < kInkBelow;
    rowProfile[y] = count;
  }

  const std::vector<int> bands = bandRows(rowProfile);
  std::vector<LineCandidate> candidates;
  std::vector<int> columnProfile(width);
  for (size_t k = 0; k + 1 < bands.size(); k += 2) {
    const int top = bands[k];
    const int bottom = bands[k + 1];
    std::fill(columnProfile.begin(), columnProfile.end(), 0);
    for (int y = top; y < bottom; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) columnProfile[x] += row[x] < kInkBelow;
    }
    const int threshold = clusterThreshold(columnProfile, 3);
    int left = 0;
    while (left < width && columnProfile[left] <= threshold) ++left;
    int right = width - 1;
    while (right >= 1 && columnProfile[right] <= threshold) --right;
    if (right < 1) continue;

    LineCandidate candidate;
    candidate.rect = QORRectShape(left, top, right - left, bottom - top);
    for (int y = top; y <= bottom && y < height; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * width;
      for (int x = left; x <= right; ++x) candidate.inkCount += row[x] < kInkBelow;
    }
    candidates.push_back(candidate);
  }

  std::erase_if(candidates, [](const LineCandidate& c) {
    return c.rect.width < kMinLineSize || c.rect.height < kMinLineSize;
  });
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const LineCandidate& a, const LineCandidate& b) {
                     return a.inkCount > b.inkCount;
                   });

  if (maxLines > 0 && maxLines < static_cast<int>(candidates.size())) {
    candidates.resize(maxLines);
  } else if (maxLines == 0 && !candidates.empty()) {
    std::vector<int> counts;
    for (const auto& c : candidates) counts.push_back(c.inkCount);
    const int threshold = clusterThreshold(counts, 3);
    auto firstBelow = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const LineCandidate& c) { return c.inkCount < threshold; });
    candidates.erase(firstBelow, candidates.end());
  }

  std::vector<QORRectShape> lines;
  for (const auto& c : candidates) lines.push_back(c.rect);
  return lines;
}

void runTextline(const std::u16string& imagePath, const std::u16string& outputPath,
                 int maxLines) {
  const QORImage page = loadRequiredPage(imagePath);
  const std::vector<QORRectShape> lines = findTextLines(page, maxLines);

  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) throw std::runtime_error("cannot create page file: " + pathBytes(outputPath));
  out.writeText(std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  out.writeText(u"<YVEN xmlns=\"" + xmlnsUri() + u"\" version=\"1.0\">");
  out.writeText(std::string_view("\r\n"));
  out.writeText(u"<DL_DOCUMENT src=\"" + imagePath + u"\" docTag=\"xml\" NrOfPages=\"1\">\r\n");
  out.writeText("<DL_PAGE yven_type=\"DL_PAGE\" src=\"" + narrow(imagePath) +
                "\" pageID=\"1\" width=\"" + formatInt(page.head.width) + "\" height=\"" +
                formatInt(page.head.height) + "\">\r\n");
  for (const QORRectShape& r : lines) {
    out.writeText(composeTextLineZone(r.x, r.y, r.width, r.height));
  }
  out.writeText(std::string_view("\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>"));
  out.close();
}
