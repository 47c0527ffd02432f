/*
 * Checks the access tables that build_app_context puts into a Context built from an empty asset
 * table. It tests the decision check gives for a command, window label and execution context, and
 * how many commands and defaults each manifest holds. It also tests how permission names are
 * formed and that each default yields one local grant for "main". Finally it checks that the
 * listed commands match implemented_builtins exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/access.h"
#include "shell/builtins.h"
#include "shell/vorrel_context.h"

namespace vorrel::shell {
namespace {

// The context is built once per test binary and shared by every test. A failed build is recorded
// as a test failure, and the tests go on with an empty default Context.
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
  // The window must be exactly "main", so "main2" is refused. Remote pages are refused even for
  // granted commands. Names outside every table, or in a group with no commands, come back unknown
  // rather than refused.
  const Case cases[] = {
      {"shell:window|content_size", "main", L, D::allowed},
      {"shell:window|title", "main", L, D::allowed},
      {"shell:window|maximized", "main", L, D::allowed},
      {"shell:window|scale", "main", L, D::allowed},
      {"shell:window|monitors", "main", L, D::allowed},
      {"shell:window|toggle_maximized", "main", L, D::allowed},
      // Remote pages and other windows get nothing.
      {"shell:window|content_size", "main", R, D::refused},
      {"shell:window|content_size", "other", L, D::refused},
      {"shell:window|content_size", "main2", L, D::refused},
      // Changing the window from the page is not granted.
      {"shell:window|close", "main", L, D::refused},
      {"shell:window|resize", "main", L, D::refused},
      {"shell:window|move", "main", L, D::refused},
      {"shell:window|retitle", "main", L, D::refused},
      {"shell:window|maximize", "main", L, D::refused},
      // The application group: its identity is granted, to local pages only.
      {"shell:application|name", "main", L, D::allowed},
      {"shell:application|version", "main", L, D::allowed},
      {"shell:application|identifier", "main", L, D::allowed},
      {"shell:application|version", "main", R, D::refused},
      {"shell:application|version", "other", L, D::refused},
      {"shell:window|no_such", "main", L, D::unknown},
      {"shell:nothing|title", "main", L, D::unknown},
      // Groups without commands of this shell know no name at all.
      {"shell:view|title", "main", L, D::unknown},
      // Application commands are in no table at all.
      {"predict", "main", L, D::unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" on ") + c.window);
    EXPECT_EQ(authority().check(c.command, c.window, c.context), c.expected);
  }
}

// Ten manifests: nine groups and the core group gathering their defaults.
TEST(Access, ManifestsHoldTheShellsGroupsAndCoreDefault) {
  const AccessAuthority& a = authority();
  struct Group {
    const char* name;
    std::size_t commands, defaults;
  };
  const Group groups[] = {{"application", 3, 3}, {"event", 0, 0}, {"image", 0, 0},    {"menu", 0, 0},
                          {"path", 0, 0},        {"resource", 0, 0}, {"tray", 0, 0}, {"view", 0, 0},
                          {"window", 33, 28}};
  // Nine groups plus the core manifest, which the test expects to be the last one.
  ASSERT_EQ(a.manifests().size(), 10u);
  std::size_t commands = 0, permissions = 0;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    auto it = std::find_if(a.manifests().begin(), a.manifests().end(),
                           [&](const PermissionManifest& m) { return m.group == g.name; });
    ASSERT_NE(it, a.manifests().end());
    EXPECT_EQ(it->commands.size(), g.commands);
    EXPECT_EQ(it->default_set.size(), g.defaults);
    EXPECT_TRUE(it->default_includes.empty());
    commands += it->commands.size();
    permissions += it->permissions().size();
  }
  // 3 + 33 commands, and each command has an allow and a deny permission, so 36 × 2 = 72.
  EXPECT_EQ(commands, 36u);
  EXPECT_EQ(permissions, 72u);
  const PermissionManifest& core = a.manifests().back();
  EXPECT_EQ(core.group, "core");
  EXPECT_TRUE(core.commands.empty());
  EXPECT_TRUE(core.default_set.empty());
  // One include per group, so core gathers the nine groups' defaults.
  EXPECT_EQ(core.default_includes.size(), 9u);
  // The defaults summed: 3 from application and 28 from window.
  EXPECT_EQ(a.grants().size(), 31u);
}

TEST(Access, PermissionsAreAllowAndDenyPerCommand) {
  // Underscores become hyphens, and each command yields its allow name before its deny name, in
  // command order.
  PermissionManifest m{"window", {"color_scheme", "title"}, {}, {}};
  EXPECT_EQ(m.permissions(),
            (std::vector<std::string>{"allow-color-scheme", "deny-color-scheme", "allow-title", "deny-title"}));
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
  // With one grant per default command and no command granted twice (checked below), grants and
  // defaults match one to one.
  ASSERT_EQ(a.grants().size(), defaults);
  std::vector<std::string> seen;
  for (const Grant& g : a.grants()) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), g.command), 0) << g.command;
    seen.push_back(g.command);
    EXPECT_EQ(g.context, ExecutionContext::local);
    EXPECT_EQ(g.window.source(), "main");
  }
  // A plain application command name does not count as a built-in, while the "shell:group|command"
  // form does.
  EXPECT_FALSE(AccessAuthority::is_builtin_name("seed_defaults"));
  EXPECT_TRUE(AccessAuthority::is_builtin_name("shell:window|title"));
}

// The tables name exactly the commands the shell implements: nothing
// granted that would answer "not found", nothing implemented but unlisted.
TEST(Access, TablesListExactlyTheImplementedCommands) {
  std::vector<std::string> listed;
  for (const PermissionManifest& m : authority().manifests())
    for (const std::string& c : m.commands) listed.push_back(builtin_name(m.group, c));
  std::vector<std::string> implemented = implemented_builtins();
  std::sort(listed.begin(), listed.end());
  std::sort(implemented.begin(), implemented.end());
  EXPECT_EQ(listed, implemented);
  // Sorting puts duplicates next to each other, so this catches a command listed twice. The
  // equality above would miss that if implemented_builtins repeated the same name.
  EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
}

}  // namespace
}  // namespace vorrel::shell
