#pragma once
// The text of the polygon list that "-poly -txt" writes.

#include <string>
#include <vector>

#include "vertex.h"

// formatPolygonList returns, for every polygon that has corners, a line "n minx miny maxx maxy"
// followed by one line "x y" per corner, all tab-separated, and then the closing line "-1".
// Every line ends with CR LF. Polygons without corners are left out.
std::string formatPolygonList(const std::vector<Polygon>& polygons);
