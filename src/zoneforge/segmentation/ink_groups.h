#pragma once
// The ink of a text-line zone as groups of connected components: each group one main body of
// ink (a PAW, or a piece of one) with the marks (dots, hamza, vowel signs) that belong to it.

#include <cstdint>
#include <vector>

#include "pagefile/zone_rect.h"

class QORImage;

// InkGroup is one main body and its marks. Columns are relative to the zone's left edge.
struct InkGroup {
  int bodyLeft = 0;    // first column of the main body
  int bodyRight = 0;   // last column of the main body (inclusive)
  int left = 0;        // first column of the body or any of its marks
  int right = 0;       // last column of the body or any of its marks (inclusive)
  int64_t ink = 0;     // ink pixels of body and marks
  std::vector<int> columns;  // ink pixels per column, left .. right
};

// LineInk is what findInkGroups measures in a zone.
struct LineInk {
  int width = 0;                // zone width
  int stroke = 0;               // typical stroke thickness in pixels (0 without ink)
  std::vector<InkGroup> groups;  // right to left: by bodyRight, then bodyLeft, descending
  std::vector<int> profile;     // ink per column of every kept component (specks left out)
  int inkTop = 0;               // first and last row of the kept components (0 and -1 without)
  int inkBottom = -1;
};

// speckPixels returns the size below which a component of a line whose strokes are `stroke`
// pixels thick is a speck: max(3, stroke^2 / 3) pixels.
int speckPixels(int stroke);

// findInkGroups labels the 8-connected components of the zone's ink (grey value below 128, as
// the column-profile cut finder reads it; pages of 1, 8 or 24 bits) and groups them:
//   1. The stroke thickness is the median length of the vertical ink runs.
//   2. A component of fewer than speckPixels(stroke) pixels is a speck: it is left out of
//      every group and of the profile.
//   3. The baseline band is the run of rows whose ink is at least half of the most inked
//      row's that holds the most ink (the first on a tie), so that a row of descender tails
//      cannot take the band away from the body of the writing. A component is sizable when it
//      is 2.5 strokes tall or holds 2.5 stroke^2 pixels. It is a main body when it reaches
//      into the band and is sizable, or when it is at least half as tall as the line's ink
//      (sloped writing that misses the band). Every other component is a mark.
//   4. A mark that overlaps no body's columns becomes a body too when it reaches into the band
//      (a lone hamza) or is sizable (an alef or reh whose foot faded off the band), the
//      largest such marks first, so that the other pieces of one letter stay marks.
//   5. A mark joins the body whose columns it overlaps most, else the body nearest to it in x.
//      Without any body, the largest mark becomes one.
//   6. A zone without ink, or of width or height 0, gives no groups.
// A rectangle that zoneInsidePage refuses throws std::runtime_error.
LineInk findInkGroups(const QORImage& page, const ZoneRect& rect);
