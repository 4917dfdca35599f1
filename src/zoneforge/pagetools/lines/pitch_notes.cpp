#include "pagetools/lines/pitch_notes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/medial_lines.h"
#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kSliceChars = 8.0;
constexpr double kPitchRatio = 1.3;
constexpr double kMostCorrelation = 0.3;
constexpr double kSpanPitches = 3.0;
constexpr double kTextSpread = 1.2;
constexpr double kNoteShare = 0.5;
constexpr double kOnLinePitches = 0.25;
constexpr double kReachChars = 2.0;
constexpr double kPeakShare = 0.1;

// Cut is the column findCut chose: `noteRight` where the note lies right of it, the rows
// `top` .. `bottom` - 1 where both slices hold ink, and the pitches of the two slices.
struct Cut {
  int column = -1;
  bool noteRight = false;
  int top = 0;
  int bottom = 0;
  double textPitch = 0.0;
  double notePitch = 0.0;
};

// Profiles holds each row's ink summed over columns 0 .. c - 1 at [r * (columns + 1) + c].
struct Profiles {
  int columns = 0;
  int rows = 0;
  std::vector<int> sums;

  explicit Profiles(const BlockRaster& raster)
      : columns(raster.columns),
        rows(raster.rows),
        sums(static_cast<size_t>(raster.rows) * (raster.columns + 1), 0) {
    for (int r = 0; r < rows; ++r) {
      int* row = &sums[static_cast<size_t>(r) * (columns + 1)];
      for (int c = 0; c < columns; ++c) row[c + 1] = row[c] + raster.at(c, r);
    }
  }

  // slice gives the row profile of columns from .. to - 1, clipped to the raster.
  std::vector<double> slice(int from, int to) const {
    from = std::clamp(from, 0, columns);
    to = std::clamp(to, from, columns);
    std::vector<double> p(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      const int* row = &sums[static_cast<size_t>(r) * (columns + 1)];
      p[r] = row[to] - row[from];
    }
    return p;
  }
};

// slicePitch gives estimatePitch of the profile's rows top .. bottom - 1.
double slicePitch(const std::vector<double>& profile, int top, int bottom, double charCells) {
  BlockRaster one;
  one.columns = 1;
  one.rows = bottom - top;
  one.ink.resize(static_cast<size_t>(one.rows));
  for (int r = top; r < bottom; ++r) {
    one.ink[r - top] = static_cast<uint16_t>(std::min(65535.0, profile[r]));
  }
  return estimatePitch(one, 1, charCells);
}

// largestCorrelation gives the largest correlation coefficient of the two profiles over rows
// top .. bottom - 1 at lags up to `reach` rows either way; 1 where either is flat.
double largestCorrelation(std::vector<double> a, std::vector<double> b, int top, int bottom,
                          int reach) {
  double ma = 0.0;
  double mb = 0.0;
  for (int r = top; r < bottom; ++r) {
    ma += a[r];
    mb += b[r];
  }
  ma /= bottom - top;
  mb /= bottom - top;
  double aa = 0.0;
  double bb = 0.0;
  for (int r = top; r < bottom; ++r) {
    a[r] -= ma;
    b[r] -= mb;
    aa += a[r] * a[r];
    bb += b[r] * b[r];
  }
  if (aa <= 0.0 || bb <= 0.0) return 1.0;
  double best = -1.0;
  for (int lag = -reach; lag <= reach; ++lag) {
    double sum = 0.0;
    for (int r = std::max(top, top - lag); r < std::min(bottom, bottom - lag); ++r) {
      sum += a[r] * b[r + lag];
    }
    best = std::max(best, sum / std::sqrt(aa * bb));
  }
  return best;
}

// findCut gives the column of step 1 of tighterNoteMembers, or a column of -1.
Cut findCut(const Profiles& profiles, int width, double charCells) {
  Cut best;
  double bestRatio = 0.0;
  const int step = std::max(1, static_cast<int>(std::lround(charCells)));
  for (int c = width; c + width <= profiles.columns; c += step) {
    const std::vector<double> left = profiles.slice(c - width, c);
    const std::vector<double> right = profiles.slice(c, c + width);
    int top = 0;
    while (top < profiles.rows && (left[top] == 0 || right[top] == 0)) ++top;
    int bottom = profiles.rows;
    while (bottom > top && (left[bottom - 1] == 0 || right[bottom - 1] == 0)) --bottom;
    if (bottom <= top) continue;
    const double pl = slicePitch(left, top, bottom, charCells);
    const double pr = slicePitch(right, top, bottom, charCells);
    const double larger = std::max(pl, pr);
    const double smaller = std::min(pl, pr);
    if (larger < kPitchRatio * smaller || larger <= bestRatio * smaller ||
        bottom - top < kSpanPitches * larger) {
      continue;
    }
    const int reach = static_cast<int>(smaller / 2);
    if (largestCorrelation(left, right, top, bottom, reach) > kMostCorrelation) continue;
    bestRatio = larger / smaller;
    best = {c, pr < pl, top, bottom, larger, smaller};
  }
  return best;
}

// peakRows gives the rows (cell centres) of the peaks of the profile smoothed by a Gaussian of
// sigma pitch / 5: largest within half a pitch and above a tenth of the largest, as
// findMedialLines takes them.
std::vector<double> peakRows(const std::vector<double>& profile, double pitch) {
  std::vector<double> peaks;
  if (profile.empty()) return peaks;
  const std::vector<float> smooth = smoothProfile(profile, pitch / 5);
  const float top = *std::max_element(smooth.begin(), smooth.end());
  const int reach = std::max(1, static_cast<int>(pitch / 2));
  const int n = static_cast<int>(smooth.size());
  for (int r = 0; r < n; ++r) {
    if (smooth[r] <= kPeakShare * top) continue;
    bool largest = true;
    for (int k = std::max(0, r - reach); k <= std::min(n - 1, r + reach) && largest; ++k) {
      largest = smooth[k] < smooth[r] || (smooth[k] == smooth[r] && k >= r);
    }
    if (largest) peaks.push_back(r + 0.5);
  }
  return peaks;
}

// nearest gives the index of the row of `rows` nearest `row`, or -1 for none.
int nearest(const std::vector<double>& rows, double row) {
  int best = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (best < 0 || std::abs(rows[i] - row) < std::abs(rows[best] - row)) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

// growRows widens rows first .. last - 1 while the profile holds ink within `reach` rows of
// their edge.
void growRows(const std::vector<double>& profile, int reach, int& first, int& last) {
  const int rows = static_cast<int>(profile.size());
  for (int r = first - 1; r >= 0 && r >= first - reach; --r) {
    if (profile[r] > 0) first = r;
  }
  for (int r = last; r < rows && r < last + reach; ++r) {
    if (profile[r] > 0) last = r + 1;
  }
}

// Member is a member's box in cells past the cut, towards the note: its near and far edge,
// its centre row, its index, and whether its centre lies on the note's side.
struct Member {
  double nearEdge;
  double farEdge;
  double row;
  int index;
  bool noteSide;
  bool mark;
  double column;
  bool note = false;
};

}  // namespace

std::vector<int> tighterNoteMembers(const PageInk& ink, const std::vector<int>& members,
                                    const BlockFrame& frame, const BlockRaster& raster,
                                    double charCells, double pitch) {
  const int width = std::max(2, static_cast<int>(std::lround(kSliceChars * charCells)));
  const Profiles profiles(raster);
  const Cut cut = findCut(profiles, width, charCells);
  if (cut.column < 0) return {};
  if (cut.textPitch > kTextSpread * pitch || cut.textPitch * kTextSpread < pitch) return {};
  const int c = cut.column;
  const std::vector<double> noteSlice =
      cut.noteRight ? profiles.slice(c, c + width) : profiles.slice(c - width, c);
  const std::vector<double> textSlice =
      cut.noteRight ? profiles.slice(c - width, c) : profiles.slice(c, c + width);
  // The note's rows run on from the shared ones while its slice holds ink within a pitch.
  int top = cut.top;
  int bottom = cut.bottom;
  for (int before = -1; before != bottom - top;) {
    before = bottom - top;
    growRows(noteSlice, std::max(1, static_cast<int>(std::lround(cut.notePitch))), top, bottom);
  }
  const std::vector<double> textRows = peakRows(textSlice, cut.textPitch);
  const std::vector<double> noteRows = peakRows(noteSlice, cut.notePitch);
  // The text's own rows: those of its lines past its slice, away from the note.
  const std::vector<double> farRows =
      peakRows(cut.noteRight ? profiles.slice(0, c - width)
                             : profiles.slice(c + width, raster.columns),
               cut.textPitch);
  const double textFirst = farRows.empty() ? 0.0 : farRows.front() - cut.textPitch / 2;
  const double textLast = farRows.empty() ? raster.rows : farRows.back() + cut.textPitch / 2;

  std::vector<Member> near;
  std::vector<int> note;
  int64_t noteInk = 0;
  int64_t allInk = 0;
  for (int index : members) {
    const InkComponent& k = ink.components[static_cast<size_t>(index)];
    allInk += k.ink;
    double low = std::numeric_limits<double>::max();
    double high = -low;
    double up = low;
    double down = -low;
    forEachCorner(k, [&](double x, double y) {
      const double column = frame.column(frame.u(x, y));
      const double row = frame.row(frame.v(x, y));
      low = std::min(low, column);
      high = std::max(high, column);
      up = std::min(up, row);
      down = std::max(down, row);
    });
    const double centre = (cut.noteRight ? 1.0 : -1.0) * ((low + high) / 2 - c);
    const double row = (up + down) / 2;
    if (centre < -width || row < top || row >= bottom) continue;
    if (centre < 0 && (row < textFirst || row > textLast)) {
      note.push_back(index);
      noteInk += k.ink;
      continue;
    }
    const double nearEdge = cut.noteRight ? low - c : c - high;
    const double farEdge = cut.noteRight ? high - c : c - low;
    const bool mark = k.right - k.left < ink.charSize / 2 && k.bottom - k.top < ink.charSize / 2;
    near.push_back({nearEdge, farEdge, row, index, centre >= 0, mark, centre});
    if (centre >= 0) noteInk += k.ink;
  }
  if (noteInk > kNoteShare * allInk) return {};
  // The text's side first, then outwards from the cut.
  std::sort(near.begin(), near.end(), [](const Member& a, const Member& b) {
    return a.noteSide != b.noteSide ? b.noteSide : a.nearEdge < b.nearEdge;
  });
  std::vector<double> lineEnd(textRows.size(), -std::numeric_limits<double>::max());
  for (Member& m : near) {
    if (m.mark) continue;
    const int t = nearest(textRows, m.row);
    const double offText =
        t >= 0 ? std::abs(textRows[t] - m.row) / cut.textPitch : std::numeric_limits<double>::max();
    if (!m.noteSide) {
      if (offText <= kOnLinePitches) lineEnd[t] = std::max(lineEnd[t], m.farEdge);
      continue;
    }
    const int n = nearest(noteRows, m.row);
    const double offNote = n >= 0 ? std::abs(noteRows[n] - m.row) / cut.notePitch : 1.0;
    if (offText <= kOnLinePitches && offText < offNote &&
        m.nearEdge <= lineEnd[t] + kReachChars * charCells) {
      lineEnd[t] = std::max(lineEnd[t], m.farEdge);
    } else {
      m.note = true;
      note.push_back(m.index);
    }
  }
  // A mark on the note's side goes with the nearest body.
  for (const Member& m : near) {
    if (!m.mark || !m.noteSide) continue;
    const Member* body = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const Member& b : near) {
      if (b.mark) continue;
      const double d = std::hypot(b.column - m.column, b.row - m.row);
      if (d < best) {
        best = d;
        body = &b;
      }
    }
    if (body == nullptr || body->note) note.push_back(m.index);
  }
  return note;
}
