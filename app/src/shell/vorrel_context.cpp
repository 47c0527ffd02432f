#include "shell/vorrel_context.h"

#include "shell/icon.h"

namespace vorrel::shell {

std::optional<Context> build_app_context(AssetTable assets, std::string* error, const ContextTexts& texts) {
  std::string why;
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
  std::optional<Url> dev_url = Url::parse(texts.dev_url, &why);
  if (!dev_url) return fail("development server address");
  config.dev_url = std::move(*dev_url);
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
  std::optional<std::vector<Grant>> grants = grant_default_set(manifests, texts.window_pattern, &why);
  if (!grants) return fail("window pattern");
  context.access = AccessAuthority(std::move(manifests), std::move(*grants));

  context.default_window_icon = Icon{default_icon(), kIconSize, kIconSize};
  return context;
}

}  // namespace vorrel::shell
