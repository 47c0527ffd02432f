/*
 * Tests StateRegistry, which holds at most one owned value per type. manage refuses a second value
 * of a type it already holds, and get returns the stored pointer, or null for a type never
 * managed.
 */
#include <gtest/gtest.h>

#include "shell/state_registry.h"

namespace vorrel::shell {
namespace {

struct Counter {
  int value = 0;
};
// Other has the same layout as Counter, so the registry is shown to key by type rather than by
// shape.
struct Other {
  int value = 0;
};

TEST(StateRegistry, HoldsOneValuePerType) {
  StateRegistry registry;
  EXPECT_EQ(registry.get<Counter>(), nullptr);
  EXPECT_TRUE(registry.manage(std::make_unique<Counter>(Counter{1})));
  // A second value of the same type is refused and the first one kept.
  EXPECT_FALSE(registry.manage(std::make_unique<Counter>(Counter{2})));
  ASSERT_NE(registry.get<Counter>(), nullptr);
  EXPECT_EQ(registry.get<Counter>()->value, 1);
  EXPECT_EQ(registry.get<Other>(), nullptr);
  EXPECT_TRUE(registry.manage(std::make_unique<Other>(Other{3})));
  EXPECT_EQ(registry.get<Other>()->value, 3);
  Counter* before = registry.get<Counter>();
  registry.get<Counter>()->value = 7;
  // get hands back the same pointer each time, and changes made through it stay.
  EXPECT_EQ(registry.get<Counter>(), before);
  EXPECT_EQ(registry.get<Counter>()->value, 7);
}

}  // namespace
}  // namespace vorrel::shell
