/*
 * Decides which shell built-ins a page may call, and derives the default grants. Names take the
 * form "shell:<group>|<command>". check first confirms that some manifest lists the name, then
 * looks for a grant that matches it. The core default set is gathered by following each group's
 * includes recursively, then granted for the local context.
 */
#include "shell/access.h"

#include <algorithm>

namespace vorrel::shell {

std::string builtin_name(std::string_view group, std::string_view command) {
  return "shell:" + std::string(group) + "|" + std::string(command);
}

// Manifests are checked first, so a grant for a name no manifest lists still yields unknown;
// otherwise the first grant that matches command, context and window allows the call.
AccessDecision AccessAuthority::check(std::string_view command, std::string_view window_label,
                                      ExecutionContext context) const {
  bool known = false;
  for (const PermissionManifest& m : manifests_)
    for (const std::string& c : m.commands) known = known || builtin_name(m.group, c) == command;
  if (!known) return AccessDecision::unknown;
  for (const Grant& g : grants_)
    if (g.command == command && g.context == context && g.window.matches(window_label))
      return AccessDecision::allowed;
  return AccessDecision::refused;
}

// Each command gives two names: "set_title" becomes "allow-set-title" and "deny-set-title".
std::vector<std::string> PermissionManifest::permissions() const {
  std::vector<std::string> out;
  for (const std::string& c : commands) {
    std::string dashed = c;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    out.push_back("allow-" + dashed);
    out.push_back("deny-" + dashed);
  }
  return out;
}

namespace {

// Appends the default names of every manifest whose group matches, then recurses into its
// includes; the linear find keeps each name once, in first-seen order.
void collect_default(const std::vector<PermissionManifest>& manifests, std::string_view group, int depth,
                     std::vector<std::string>& out) {
  // A chain of distinct groups never goes deeper than the manifest count, so passing it means some
  // group repeats.
  if (depth > static_cast<int>(manifests.size())) return;  // a cycle in the includes
  for (const PermissionManifest& m : manifests) {
    if (m.group != group) continue;
    for (const std::string& c : m.default_set) {
      std::string name = builtin_name(m.group, c);
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
    for (const std::string& inc : m.default_includes) collect_default(manifests, inc, depth + 1, out);
  }
}

}  // namespace

std::vector<std::string> core_default_commands(const std::vector<PermissionManifest>& manifests) {
  std::vector<std::string> out;
  collect_default(manifests, "core", 0, out);
  return out;
}

std::optional<std::vector<Grant>> grant_default_set(const std::vector<PermissionManifest>& manifests,
                                                    std::string_view window_pattern, std::string* error) {
  std::vector<Grant> grants;
  for (std::string& command : core_default_commands(manifests)) {
    // Compiled once per command, each grant getting its own copy; with an empty default set it is
    // never compiled, so an invalid pattern yields an empty vector and no error.
    std::optional<LabelPattern> pattern = LabelPattern::compile(window_pattern, error);
    if (!pattern) return std::nullopt;
    grants.push_back(Grant{std::move(command), ExecutionContext::local, std::move(*pattern)});
  }
  return grants;
}

}  // namespace vorrel::shell
