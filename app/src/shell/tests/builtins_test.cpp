// The built-in commands on a real window; run under a private X server.
#include <gtest/gtest.h>

#include <memory>

#include "json/value.h"
#include "shell/builtins.h"
#include "shell/runtime.h"
#include "shell/vorrel_context.h"

namespace vorrel::shell {
namespace {

// Drains pending GTK events twenty times with a 5 ms pause in between, about 100 ms in all, so
// that showing, retitling or destroying the window has taken effect before the test reads it.
void pump() {
  for (int i = 0; i < 20; ++i) {
    while (gtk_events_pending()) gtk_main_iteration();
    g_usleep(5000);
  }
}

class Builtins : public testing::Test {
 protected:
  // Runs once for the suite, and without a display every test fails with "no display".
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

  void SetUp() override {
    std::string error;
    std::optional<Context> context = build_app_context(AssetTable{}, &error);
    ASSERT_TRUE(context) << error;
    // No setup hook or command handler, and automation is off; the test fills in the window, view
    // and label itself.
    rt = std::make_unique<Runtime>(std::move(*context), nullptr, nullptr, false);
    rt->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    rt->view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    // The label that shell:window|labels reports back.
    rt->window_label = "main";
    gtk_window_set_title(rt->window, "Vorrel");
    gtk_window_set_default_size(rt->window, 640, 480);
    gtk_container_add(GTK_CONTAINER(rt->window), GTK_WIDGET(rt->view));
    // Clearing rt->window on destroy lets later commands see that the window is gone. It also
    // keeps TearDown from destroying the window a second time.
    g_signal_connect(rt->window, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<Runtime*>(data)->window = nullptr; }),
                     rt.get());
    gtk_widget_show_all(GTK_WIDGET(rt->window));
    pump();
  }

  void TearDown() override {
    if (rt && rt->window) gtk_widget_destroy(GTK_WIDGET(rt->window));
    pump();
  }

  // Every call runs on the one window made in SetUp, and the payload defaults to an empty JSON
  // object.
  InvokeReply call(std::string_view command, std::string_view payload = "{}") {
    return run_builtin(*rt, command, payload);
  }

  std::unique_ptr<Runtime> rt;
};

// Every command the tables list answers with JSON on a real window.
TEST_F(Builtins, EveryListedCommandAnswers) {
  struct Args {
    const char* command;
    const char* payload;
  };
  // Commands that read arguments get valid ones here, and all others get "{}".
  const Args needs[] = {
      {"shell:window|monitor_at", "{\"x\":0,\"y\":0}"},
      {"shell:window|move", "{\"x\":20,\"y\":30}"},
      {"shell:window|resize", "{\"width\":800,\"height\":600}"},
      {"shell:window|retitle", "{\"title\":\"Vorrel\"}"},
  };
  for (const std::string& name : implemented_builtins()) {
    // Closing would destroy the window that the remaining commands run on.
    if (name == "shell:window|close") continue;  // its own test below
    SCOPED_TRACE(name);
    const char* payload = "{}";
    for (const Args& a : needs)
      if (name == a.command) payload = a.payload;
    InvokeReply r = call(name, payload);
    EXPECT_TRUE(r.ok) << r.json;
    // A successful reply is not enough; its text must also parse as JSON.
    EXPECT_TRUE(valving::json::parse(r.json)) << r.json;
  }
}

TEST_F(Builtins, AnswerWhatTheWindowIs) {
  struct Case {
    const char* command;
    const char* payload;
    bool ok;
    const char* json;
  };
  // Errors come back with ok false and a JSON string message. A point far off every monitor gives
  // null, and the scale is 1 under the private X server.
  const Case cases[] = {
      {"shell:application|name", "{}", true, "\"Vorrel\""},
      {"shell:application|version", "{}", true, "\"0.1.1\""},
      {"shell:application|identifier", "{}", true, "\"com.vorrel.app\""},
      {"shell:window|labels", "{}", true, "[\"main\"]"},
      {"shell:window|title", "{}", true, "\"Vorrel\""},
      {"shell:window|resizable", "{}", true, "true"},
      {"shell:window|closable", "{}", true, "true"},
      {"shell:window|visible", "{}", true, "true"},
      {"shell:window|fullscreen", "{}", true, "false"},
      {"shell:window|scale", "{}", true, "1"},
      {"shell:window|monitor_at", "{\"x\":-99999,\"y\":-99999}", true, "null"},
      {"shell:window|monitor_at", "{\"x\":0}", false, "\"monitor_at needs the numbers x and y\""},
      {"shell:window|move", "{\"x\":\"left\",\"y\":0}", false, "\"move needs the numbers x and y\""},
      {"shell:window|resize", "{\"width\":0,\"height\":10}", false,
       "\"resize needs the positive numbers width and height\""},
      {"shell:window|retitle", "{\"title\":7}", false, "\"retitle needs the string title\""},
      {"shell:window|no_such", "{}", false, "\"command shell:window|no_such not found\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.payload);
    InvokeReply r = call(c.command, c.payload);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.json, c.json);
  }
}

TEST_F(Builtins, ChangeTheWindow) {
  EXPECT_TRUE(call("shell:window|retitle", "{\"title\":\"Renamed\"}").ok);
  EXPECT_EQ(call("shell:window|title").json, "\"Renamed\"");
  EXPECT_TRUE(call("shell:window|close").ok);
  // The close only takes effect through the event loop. The destroy handler from SetUp then clears
  // rt->window, and window commands answer "window closed".
  pump();
  EXPECT_EQ(rt->window, nullptr);
  InvokeReply after = call("shell:window|title");
  EXPECT_FALSE(after.ok);
  EXPECT_EQ(after.json, "\"window closed\"");
  // The application's identity needs no window.
  EXPECT_EQ(call("shell:application|name").json, "\"Vorrel\"");
}

}  // namespace
}  // namespace vorrel::shell
