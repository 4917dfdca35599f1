// The manual page zoneforge(1) describes every mode of the table, each under its own entry.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/mode_table.h"
#include "pagefile/attributes.h"

TEST(ManualPage, HasAnEntryForEveryMode) {
  std::ifstream file(std::string(ZF_MAN_DIR) + "/zoneforge.1");
  ASSERT_TRUE(file) << ZF_MAN_DIR;
  std::stringstream page;
  page << file.rdbuf();
  const std::string text = "\n" + page.str();
  for (const ModeEntry& mode : modeTable()) {
    // An entry is a line ".B \-name ..." (roff writes the option's minus as \-).
    const std::string name = narrow(mode.name);
    SCOPED_TRACE(name);
    ASSERT_EQ(name.front(), '-');
    EXPECT_NE(text.find("\n.B \\" + name + " "), std::string::npos)
        << "man/zoneforge.1 has no entry \".B \\" << name << " ...\"";
  }
}
