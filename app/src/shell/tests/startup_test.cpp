#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "lib/app_state.h"
#include "startup/startup.h"
#include "shell/vorrel_context.h"

namespace vorrel {
namespace {

namespace fs = std::filesystem;

// The setup step and the handler together, as the shell calls them, on a
// data home of this test's own.
TEST(Startup, SetupOpensTheDatabaseAndTheHandlerAnswers) {
  fs::path home = fs::temp_directory_path() / ("vorrel-startup-" + std::to_string(::getpid()));
  fs::remove_all(home);
  // Read once by GLib, on first use; nothing in this process used it before.
  ::setenv("XDG_DATA_HOME", (home / "nested" / "share").c_str(), 1);

  std::string error;
  std::optional<shell::Context> context = shell::build_app_context(shell::AssetTable{}, &error);
  ASSERT_TRUE(context) << error;
  shell::App app(std::move(*context));
  EXPECT_EQ(app.state<AppState>(), nullptr);
  EXPECT_EQ(setup_app(app), std::nullopt);
  ASSERT_NE(app.state<AppState>(), nullptr);
  fs::path db = home / "nested" / "share" / std::string(shell::identity::kIdentifier) / "vorrel.sqlite";
  EXPECT_TRUE(fs::is_regular_file(db)) << db;

  struct Case {
    const char* name;
    const char* payload;
    std::optional<bool> ok;  // nullopt: not handled
    const char* starts;      // the reply or rejection begins so
  };
  const Case cases[] = {
      {"identity_calibration", "{\"x\":1}", true, "{\"area_scale\":1"},
      {"seed_defaults", "{}", true, "null"},
      {"list_pistons", "{}", true, "[{"},
      {"get_vehicle", "{\"id\":\"nope\"}", true, "null"},
      // A failure is rejected with its message as a JSON string.
      {"get_vehicle", "{}", false, "\""},
      {"no_such", "{}", std::nullopt, ""},
      {"Predict", "{}", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.payload);
    std::optional<shell::InvokeReply> r = invoke_handler(shell::Invoke{app, c.name, c.payload});
    ASSERT_EQ(r.has_value(), c.ok.has_value());
    if (!r) continue;
    EXPECT_EQ(r->ok, *c.ok) << r->json;
    EXPECT_TRUE(r->json.starts_with(c.starts)) << r->json;
    if (!r->ok) {
      EXPECT_TRUE(r->json.ends_with("\""));
      EXPECT_NE(r->json.find("id"), std::string::npos);
    }
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace vorrel
