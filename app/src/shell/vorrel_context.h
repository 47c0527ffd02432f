#pragma once
// Vorrel's own application context: its identity and window, fixed when the
// program is built.
#include <optional>
#include <string>
#include <string_view>

#include "shell/context.h"

namespace vorrel::shell {

namespace identity {
inline constexpr std::string_view kProductName = "Vorrel";
inline constexpr std::string_view kVersion = "0.1.1";
// Also the name of the per-user data directory: changing it starts afresh.
inline constexpr std::string_view kIdentifier = "com.vorrel.app";
inline constexpr std::string_view kDescription = "Vorrel \u2014 off-road shock valving system (Fox/King)";
inline constexpr std::string_view kPackageName = "vorrel";
inline constexpr std::string_view kAuthors = "Vorrel developers";
inline constexpr std::string_view kDevUrl = "http://127.0.0.1:1420/";
inline constexpr std::string_view kMainWindow = "main";
}  // namespace identity

// The texts parsed while the context is built; a test may swap them to see
// each parse fail.
struct ContextTexts {
  std::string_view dev_url = identity::kDevUrl;
  std::string_view version = identity::kVersion;
  std::string_view window_pattern = identity::kMainWindow;
};

// nullopt with *error naming the constant that did not parse.
std::optional<Context> build_app_context(AssetTable assets, std::string* error,
                                         const ContextTexts& texts = ContextTexts{});

}  // namespace vorrel::shell
