/*
 * Builds the fixed application context: a Config with one main window, the bundle icons and a
 * minimum macOS version, then the package identity, the access grants and the default window icon.
 * Three ContextTexts are parsed along the way, in this order: the development server address, the
 * package version and the window pattern. The first one that fails stops the build, and
 * build_app_context returns nullopt with the message that fail composes.
 */
#include "shell/vorrel_context.h"

#include "shell/icon.h"

namespace vorrel::shell {
namespace {

// An absolute address with a host, or nullptr with *why.
std::shared_ptr<GUri> parse_address(std::string_view text, std::string* why) {
  // g_uri_parse needs a NUL-terminated string, which a string_view need not be.
  std::string owned(text);
  GError* err = nullptr;
  GUri* parsed = g_uri_parse(owned.c_str(), G_URI_FLAGS_NONE, &err);
  if (!parsed) {
    *why = err ? err->message : "invalid URL";
    if (err) g_error_free(err);
    return nullptr;
  }
  // The GUri is released with g_uri_unref when its last shared_ptr goes, which includes the early
  // return below.
  std::shared_ptr<GUri> uri(parsed, g_uri_unref);
  const char* host = g_uri_get_host(uri.get());
  // An address that parses but has a null or empty host is refused.
  if (!host || !*host) {
    *why = "URL has no host: \"" + owned + "\"";
    return nullptr;
  }
  return uri;
}

}  // namespace

std::optional<Context> build_app_context(AssetTable assets, std::string* error, const ContextTexts& texts) {
  std::string why;
  // Puts the step's name before why, for example "package version: <message from SemVer::parse>".
  // error may be null, and then only the nullopt tells of the failure.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + why;
    return std::nullopt;
  };

  Config config;
  config.product_name = identity::kProductName;
  config.version = identity::kVersion;
  config.identifier = identity::kIdentifier;
  WindowConfig main;
  main.label = identity::kMainWindow;
  main.url = "index.html";
  main.title = "Vorrel";
  main.width = 1440;
  main.height = 900;
  main.min_width = 1100;
  main.min_height = 700;
  config.windows.push_back(main);
  config.dev_url = parse_address(texts.dev_url, &why);
  if (!config.dev_url) return fail("development server address");
  config.frontend_dist = "../dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  config.macos_minimum_system_version = "10.13";

  Context context;
  context.config = std::move(config);
  context.assets = std::move(assets);

  std::optional<SemVer> version = SemVer::parse(texts.version, &why);
  if (!version) return fail("package version");
  context.package = PackageInfo{std::string(identity::kProductName), std::move(*version),
                                std::string(identity::kAuthors), std::string(identity::kDescription),
                                std::string(identity::kPackageName)};

  std::vector<PermissionManifest> manifests = shell_manifests();
  // grant_default_set reads manifests before the next line moves them into AccessAuthority, so
  // these two lines cannot swap places.
  std::optional<std::vector<Grant>> grants = grant_default_set(manifests, texts.window_pattern, &why);
  if (!grants) return fail("window pattern");
  context.access = AccessAuthority(std::move(manifests), std::move(*grants));

  context.default_window_icon = Icon{default_icon(), kIconSize, kIconSize};
  return context;
}

}  // namespace vorrel::shell
