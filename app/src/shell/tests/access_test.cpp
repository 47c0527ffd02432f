#include <gtest/gtest.h>

#include "shell/access.h"
#include "shell/vorrel_context.h"

namespace vorrel::shell {
namespace {

const AccessAuthority& authority() {
  static const Context context = [] {
    std::string error;
    std::optional<Context> c = build_app_context(AssetTable{}, &error);
    if (!c) ADD_FAILURE() << error;
    return c ? std::move(*c) : Context{};
  }();
  return context.access;
}

TEST(Access, GrantsWindowQueriesAndMaximizeToMainLocalOnly) {
  struct Case {
    const char* command;
    const char* window;
    ExecutionContext context;
    AccessDecision expected;
  };
  using D = AccessDecision;
  const auto L = ExecutionContext::local;
  const auto R = ExecutionContext::remote;
  const Case cases[] = {
      {"shell:window|inner_size", "main", L, D::allowed},
      {"shell:window|title", "main", L, D::allowed},
      {"shell:window|is_maximized", "main", L, D::allowed},
      {"shell:window|scale_factor", "main", L, D::allowed},
      {"shell:window|available_monitors", "main", L, D::allowed},
      {"shell:window|toggle_maximize", "main", L, D::allowed},
      // Remote pages and other windows get nothing.
      {"shell:window|inner_size", "main", R, D::refused},
      {"shell:window|inner_size", "other", L, D::refused},
      {"shell:window|inner_size", "main2", L, D::refused},
      // Changing the window from the page is not granted.
      {"shell:window|close", "main", L, D::refused},
      {"shell:window|set_size", "main", L, D::refused},
      {"shell:window|set_position", "main", L, D::refused},
      {"shell:window|set_title", "main", L, D::refused},
      {"shell:window|maximize", "main", L, D::refused},
      {"shell:window|no_such", "main", L, D::unknown},
      {"shell:nothing|title", "main", L, D::unknown},
      // Application commands are in no table at all.
      {"predict", "main", L, D::unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" on ") + c.window);
    EXPECT_EQ(authority().check(c.command, c.window, c.context), c.expected);
  }
}

TEST(Access, EveryDefaultCommandHasOneLocalGrantForMain) {
  const AccessAuthority& a = authority();
  std::size_t defaults = 0;
  for (const PermissionManifest& m : a.manifests()) {
    defaults += m.default_set.size();
    for (const std::string& c : m.default_set) {
      SCOPED_TRACE(c);
      // A default command must be one of the group's own.
      EXPECT_NE(std::find(m.commands.begin(), m.commands.end(), c), m.commands.end());
    }
  }
  ASSERT_EQ(a.grants().size(), defaults);
  for (const Grant& g : a.grants()) {
    EXPECT_EQ(g.context, ExecutionContext::local);
    EXPECT_EQ(g.window.source(), "main");
  }
  EXPECT_FALSE(AccessAuthority::is_builtin_name("seed_defaults"));
  EXPECT_TRUE(AccessAuthority::is_builtin_name("shell:window|title"));
}

}  // namespace
}  // namespace vorrel::shell
