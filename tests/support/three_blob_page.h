#pragma once
// The page of three ink blobs on which the word and token splitting tests cut their lines.

#include <initializer_list>
#include <string>

#include "QORImage.h"
#include "image_fixtures.h"

// threeBlobPage makes, with one of the row builders of image_fixtures.h (and so in its depth),
// a page of 30 x 8 with three blobs in the zone at col 2, row 1, 24 x 6 (zone columns 2-5,
// 10-13 and 17-21) and ink outside that zone (column 0 of row 0, and column 27).
inline QORImage threeBlobPage(QORImage (*fromRows)(std::initializer_list<std::string>)) {
  return fromRows({
      "#..........................#..",
      "...........................#..",
      "....####...........#####...#..",
      "....####....####...#####...#..",
      "....####....####...#####...#..",
      "............####...#####...#..",
      "...........................#..",
      "...........................#..",
  });
}
