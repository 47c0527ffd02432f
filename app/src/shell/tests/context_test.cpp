/*
 * Checks that build_app_context, given an empty asset table and its built-in texts, yields a
 * Context whose identity, parsed package version, development address and single window hold the
 * expected values. It also checks that overriding one of the three ContextTexts with text that
 * does not parse makes the build fail, with an error that begins by naming that constant.
 */
#include <gtest/gtest.h>

#include "shell/vorrel_context.h"

namespace vorrel::shell {
namespace {

TEST(AppContext, HoldsTheIdentityAndWindow) {
  std::string error;
  std::optional<Context> c = build_app_context(AssetTable{}, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->config.product_name, "Vorrel");
  EXPECT_EQ(c->config.version, "0.1.1");
  EXPECT_FALSE(c->config.identifier.empty());
  // The version text "0.1.1" is also parsed into numbers, and the two must agree.
  EXPECT_EQ(c->package.version.major, 0u);
  EXPECT_EQ(c->package.version.minor, 1u);
  EXPECT_EQ(c->package.version.patch, 1u);
  EXPECT_TRUE(c->package.version.pre.empty());
  EXPECT_TRUE(c->package.version.build.empty());
  EXPECT_EQ(c->package.name, "Vorrel");
  EXPECT_EQ(c->package.package_name, "vorrel");
  EXPECT_EQ(c->package.description, "Vorrel \xE2\x80\x94 off-road shock valving system (Fox/King)");
  ASSERT_TRUE(c->config.dev_url);
  GUri* dev = c->config.dev_url.get();
  EXPECT_STREQ(g_uri_get_scheme(dev), "http");
  EXPECT_EQ(g_uri_get_port(dev), 1420);
  EXPECT_STREQ(g_uri_get_path(dev), "/");
  // The parsed host may be the numeric loopback address or localhost, so either one passes.
  EXPECT_TRUE(g_str_equal(g_uri_get_host(dev), "127.0.0.1") || g_str_equal(g_uri_get_host(dev), "localhost"));
  EXPECT_FALSE(c->config.csp);
  ASSERT_EQ(c->config.windows.size(), 1u);
  const WindowConfig& w = c->config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Vorrel");
  EXPECT_EQ(w.width, 1440);
  EXPECT_EQ(w.height, 900);
  EXPECT_EQ(w.min_width, 1100);
  EXPECT_EQ(w.min_height, 700);
  EXPECT_TRUE(w.resizable);
  // 4096 bytes is 32 × 32 pixels at 4 bytes each, which fits the width of 32 checked next.
  EXPECT_EQ(c->default_window_icon.rgba.size(), 4096u);
  EXPECT_EQ(c->default_window_icon.width, 32);
  EXPECT_FALSE(c->app_icon);
}

TEST(AppContext, FailsWhenAConstantDoesNotParse) {
  struct Case {
    ContextTexts texts;
    const char* names;
  };
  // Each case breaks only one text and keeps the other two valid. The bad addresses have no
  // scheme, are empty, have no host, are not a URL, or leave an IPv6 bracket open. "0.1" lacks a
  // patch number, and "[main" is a bracket class that the window pattern refuses.
  const Case cases[] = {
      {{"127.0.0.1:1420", "0.1.1", "main"}, "development server address"},
      {{"", "0.1.1", "main"}, "development server address"},
      {{"http://", "0.1.1", "main"}, "development server address"},
      {{"not a url", "0.1.1", "main"}, "development server address"},
      {{"http://[::1/", "0.1.1", "main"}, "development server address"},
      {{"http://127.0.0.1:1420/", "0.1", "main"}, "package version"},
      {{"http://127.0.0.1:1420/", "0.1.1", "[main"}, "window pattern"},
  };
  for (const Case& c : cases) {
    // The trace always shows the development address, even in cases where another text is the
    // broken one.
    SCOPED_TRACE(testing::Message() << c.names << " \"" << c.texts.dev_url << "\"");
    std::string error;
    EXPECT_FALSE(build_app_context(AssetTable{}, &error, c.texts));
    // Only the start of the message is fixed; what follows it may vary.
    EXPECT_TRUE(error.starts_with(c.names)) << error;
  }
}

}  // namespace
}  // namespace vorrel::shell
