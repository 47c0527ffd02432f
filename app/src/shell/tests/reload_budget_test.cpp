/*
 * Tests ReloadBudget. It lets at most a given count of reloads happen within a sliding window of
 * milliseconds, measured by the times passed to allow(). It also tests reloaded_uri, which marks a
 * page address as a reload.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/reload_budget.h"

namespace vorrel::shell {
namespace {

// Each case: ends at these times (ms) with 3 reloads per 60 s, and whether
// each one loads the page again.
TEST(ReloadBudget, LoadsAgainAFewTimesPerWindow) {
  struct Case {
    const char* label;
    std::vector<std::int64_t> ends;
    std::vector<bool> reload;
  };
  // With a 60000 ms window, an end at 0 stops counting at exactly 60000. At 59999 the ends at 0,
  // 30000 and 40000 are still three inside the window, so a fourth is refused.
  const Case cases[] = {
      {"one end", {1000}, {true}},
      {"a fourth end within the minute gives up", {0, 500, 1000, 1500}, {true, true, true, false}},
      {"and so does every later one while they come fast", {0, 1, 2, 3, 4, 5}, {true, true, true, false, false, false}},
      {"ends an hour apart always load again", {0, 3600000, 7200000, 10800000, 14400000}, {true, true, true, true, true}},
      {"the window slides: the first end is forgotten 60 s on", {0, 30000, 40000, 60000}, {true, true, true, true}},
      {"one millisecond short of that it still counts", {0, 30000, 40000, 59999}, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReloadBudget budget(3, 60000);
    std::vector<bool> got;
    for (std::int64_t t : c.ends) got.push_back(budget.allow(t));
    EXPECT_EQ(got, c.reload);
  }
}

TEST(ReloadBudget, MarksTheAddressOfAPageLoadedAgain) {
  struct Case {
    const char* page;
    const char* again;
  };
  // "reloaded" goes after "?" when the address has no query and after "&" when it has one, always
  // before a "#" fragment.
  const Case cases[] = {
      {"vorrel://localhost/index.html", "vorrel://localhost/index.html?reloaded"},
      {"vorrel://localhost/index.html?lang=en", "vorrel://localhost/index.html?lang=en&reloaded"},
      {"vorrel://localhost/index.html#top", "vorrel://localhost/index.html?reloaded#top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(reloaded_uri(c.page), c.again);
  }
}

}  // namespace
}  // namespace vorrel::shell
