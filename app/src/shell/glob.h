#pragma once
// Glob patterns as the access tables use them for window labels: "*" any
// run of characters, "?" one character, "[...]" a class (with "!" or "^"
// negating it and "a-z" ranges), "\" escaping the next character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel::shell {

class Glob {
 public:
  // nullopt with *error set when the pattern is malformed (an unterminated
  // class or a trailing escape).
  static std::optional<Glob> compile(std::string_view pattern, std::string* error);

  bool matches(std::string_view text) const;
  const std::string& source() const { return source_; }

 private:
  struct Token {
    enum class Kind { literal, any_one, any_run, set } kind;
    char ch = 0;                                      // literal
    bool negated = false;                             // set
    std::vector<std::pair<char, char>> ranges;        // set, inclusive
  };
  bool match_from(std::size_t token, std::string_view text) const;

  std::string source_;
  std::vector<Token> tokens_;
};

}  // namespace vorrel::shell
