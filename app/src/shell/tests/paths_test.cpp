/*
 * Tests join_data_dir. It appends the identifier to an absolute base without doubling a trailing
 * slash, and refuses an empty or relative base with the error "no data directory".
 */
#include <gtest/gtest.h>

#include "shell/paths.h"

namespace vorrel::shell {
namespace {

TEST(DataDir, JoinsAbsoluteBasesAndRefusesTheRest) {
  struct Case {
    const char* base;
    const char* expected;  // nullptr: no data directory
  };
  const Case cases[] = {
      {"/home/u/.local/share", "/home/u/.local/share/com.example.app"},
      {"/home/u/.local/share/", "/home/u/.local/share/com.example.app"},
      {"/", "/com.example.app"},
      {"", nullptr},
      {".local/share", nullptr},
      {"relative", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    std::string error;
    std::optional<std::string> dir = join_data_dir(c.base, "com.example.app", &error);
    if (c.expected) {
      ASSERT_TRUE(dir);
      EXPECT_EQ(*dir, c.expected);
    } else {
      EXPECT_FALSE(dir);
      EXPECT_EQ(error, "no data directory");
    }
  }
}

}  // namespace
}  // namespace vorrel::shell
