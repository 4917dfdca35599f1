#pragma once
// The baseline of a text line, estimated from the page image.

#include "pagexml/page_box.h"

class QORImage;

// baselineRow returns the row of the line's main ink inside `box`: the row holding the most
// pixels darker than 128 of an 8-bit page, where the connecting strokes of Arabic script run.
// Notes:
//   1. Of equal rows the lowest wins, since the baseline lies under the letter bodies.
//   2. The box is clipped to the page first; a box without ink (or outside the page) gives the
//      row at three quarters of its height.
int baselineRow(const QORImage& grayPage, const PageBox& box);
