#pragma once
// Which of the shell's own built-in commands a page may call. The
// application's commands are not in these tables and pass unchecked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/label_pattern.h"

namespace vorrel::shell {

// Where the calling page comes from: the application's own embedded pages,
// or any other address.
enum class ExecutionContext { local, remote };

// One group of built-in commands: for each command an allow and a deny
// permission ("allow-" / "deny-" + the command with "_" as "-"), and its
// "default" set: commands of its own and the default sets of the groups it
// gathers (the core group has no commands and gathers all the others).
struct PermissionManifest {
  std::string group;
  std::vector<std::string> commands;
  std::vector<std::string> default_set;
  std::vector<std::string> default_includes;

  std::vector<std::string> permissions() const;
};

// One granted command: for pages of this context in windows whose label
// matches the pattern.
struct Grant {
  std::string command;  // "shell:<group>|<command>"
  ExecutionContext context;
  LabelPattern window;
};

enum class AccessDecision { allowed, refused, unknown };

class AccessAuthority {
 public:
  AccessAuthority() = default;
  AccessAuthority(std::vector<PermissionManifest> manifests, std::vector<Grant> grants)
      : manifests_(std::move(manifests)), grants_(std::move(grants)) {}

  // The shell's prefix of built-in command names.
  static bool is_builtin_name(std::string_view name) { return name.starts_with("shell:"); }

  // unknown: no built-in of this name; refused: no grant covers this call.
  AccessDecision check(std::string_view command, std::string_view window_label, ExecutionContext context) const;

  const std::vector<PermissionManifest>& manifests() const { return manifests_; }
  const std::vector<Grant>& grants() const { return grants_; }

 private:
  std::vector<PermissionManifest> manifests_;
  std::vector<Grant> grants_;
};

// The built-in command name of a group's command: "shell:window|title".
std::string builtin_name(std::string_view group, std::string_view command);

// The shell's manifests: its nine built-in command groups and the core
// group, whose "default" set is the default permission set "core:default".
std::vector<PermissionManifest> shell_manifests();

// The default permission set "core:default" resolved to built-in command
// names, each once, in manifest order.
std::vector<std::string> core_default_commands(const std::vector<PermissionManifest>& manifests);

// One grant per command of "core:default", for the local context and the
// given window-label pattern; nullopt with *error when the pattern does not
// compile.
std::optional<std::vector<Grant>> grant_default_set(const std::vector<PermissionManifest>& manifests,
                                                    std::string_view window_pattern, std::string* error);

}  // namespace vorrel::shell
