/*
 * Parses and prints semantic versions. SemVer::parse peels the text from the right: first the
 * build metadata after the first '+', then a pre-release after the first '-' of what remains, then
 * three dot-separated decimal numbers. valid_identifiers checks both optional parts, and is_digits
 * checks the numbers. For "1.2.3-rc.1+exp.7" this gives build "exp.7", pre "rc.1" and the numbers
 * 1, 2 and 3. to_string writes the fields back in that same order and leaves out empty parts.
 */
#include "shell/semver.h"

#include <charconv>

namespace vorrel::shell {
namespace {

bool is_ident_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Dot-separated non-empty identifiers; numeric ones in a pre-release part
// carry no leading zero.
bool valid_identifiers(std::string_view s, bool numeric_without_leading_zero) {
  // An empty part fails, so "1.2.3-" and "1.2.3+" are refused.
  if (s.empty()) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    std::string_view id = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
    if (id.empty()) return false;
    for (char c : id)
      if (!is_ident_char(c)) return false;
    // Only all-digit identifiers are held to this rule: "01" fails in a pre-release but "0a"
    // passes, and build metadata such as "+001" may keep its leading zeros.
    if (numeric_without_leading_zero && is_digits(id) && id.size() > 1 && id[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::optional<SemVer> SemVer::parse(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": \"" + std::string(text) + "\"";
    return std::nullopt;
  };
  SemVer v;
  std::string_view rest = text;
  if (std::size_t plus = rest.find('+'); plus != rest.npos) {
    if (!valid_identifiers(rest.substr(plus + 1), false)) return fail("invalid build metadata");
    v.build = std::string(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
  }
  if (std::size_t dash = rest.find('-'); dash != rest.npos) {
    if (!valid_identifiers(rest.substr(dash + 1), true)) return fail("invalid pre-release");
    v.pre = std::string(rest.substr(dash + 1));
    rest = rest.substr(0, dash);
  }
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    std::size_t dot = i < 2 ? rest.find('.') : rest.size();
    if (dot == rest.npos) return fail("expected MAJOR.MINOR.PATCH");
    std::string_view num = rest.substr(0, dot);
    if (!is_digits(num)) return fail("expected a number");
    if (num.size() > 1 && num[0] == '0') return fail("leading zero");
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), *parts[i]);
    // A value above 2^64-1 makes from_chars report an error, and the version is refused.
    if (ec != std::errc() || ptr != num.data() + num.size()) return fail("number out of range");
    rest = dot < rest.size() ? rest.substr(dot + 1) : std::string_view();
    if (i < 2 && dot == rest.npos) return fail("expected MAJOR.MINOR.PATCH");
  }
  return v;
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) s += "-" + pre;
  if (!build.empty()) s += "+" + build;
  return s;
}

}  // namespace vorrel::shell
