#include <gtest/gtest.h>

#include "polygon_list.h"

TEST(PolygonList, BytesOfTheList) {
  const struct {
    const char* name;
    std::vector<Polygon> polygons;
    std::string text;
  } kCases[] = {
      {"nothing", {}, "-1\r\n"},
      {"one triangle", {{{5, 1}, {9, 7}, {2, 4}}},
       "3\t2\t1\t9\t7\r\n5\t1\r\n9\t7\r\n2\t4\r\n-1\r\n"},
      // A polygon without corners is left out; negative corners are written as they are.
      {"empty and negative", {{}, {{-1, 0}, {0, -1}, {1, 0}}, {}},
       "3\t-1\t-1\t1\t0\r\n-1\t0\r\n0\t-1\r\n1\t0\r\n-1\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatPolygonList(c.polygons), c.text);
  }
}
