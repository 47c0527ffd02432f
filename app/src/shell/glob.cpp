/*
 * Compiles a glob into tokens, one for each plain, escaped or wildcard character and one for each
 * bracketed class, then matches text by walking the tokens in order, with each fixed token taking
 * one character. A "*" recursively tries every remaining suffix of the text for the rest of the
 * tokens, and a match needs the whole text consumed.
 */
#include "shell/glob.h"

namespace vorrel::shell {

std::optional<Glob> Glob::compile(std::string_view pattern, std::string* error) {
  Glob glob;
  glob.source_ = std::string(pattern);
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + " in glob pattern \"" + std::string(pattern) + "\"";
    return std::nullopt;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    Token t{};
    if (c == '*') {
      t.kind = Token::Kind::any_run;
    } else if (c == '?') {
      t.kind = Token::Kind::any_one;
    } else if (c == '\\') {
      // The escaped character becomes a literal, so "\*" matches only an asterisk, while a
      // backslash at the very end has nothing to escape.
      if (++i == pattern.size()) return fail("trailing escape");
      t.kind = Token::Kind::literal;
      t.ch = pattern[i];
    } else if (c == '[') {
      t.kind = Token::Kind::set;
      std::size_t j = i + 1;
      if (j < pattern.size() && (pattern[j] == '!' || pattern[j] == '^')) {
        t.negated = true;
        ++j;
      }
      bool first = true;
      for (;; first = false) {
        if (j >= pattern.size()) return fail("unterminated character class");
        char lo = pattern[j];
        // A "]" right after "[" or "[!" is a member rather than the end, so "[]a]" matches "]" or
        // "a".
        if (lo == ']' && !first) break;
        if (lo == '\\') {
          if (++j >= pattern.size()) return fail("trailing escape");
          lo = pattern[j];
        }
        char hi = lo;
        // A "-" just before "]" stays a literal member, so "[a-]" matches "a" or "-".
        if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
          hi = pattern[j + 2];
          j += 2;
          if (hi < lo) return fail("inverted range");
        }
        t.ranges.emplace_back(lo, hi);
        ++j;
      }
      // j rests on the closing "]", which the outer loop's increment then steps past.
      i = j;
    } else {
      t.kind = Token::Kind::literal;
      t.ch = c;
    }
    glob.tokens_.push_back(std::move(t));
  }
  return glob;
}

bool Glob::matches(std::string_view text) const { return match_from(0, text); }

bool Glob::match_from(std::size_t token, std::string_view text) const {
  for (; token < tokens_.size(); ++token) {
    const Token& t = tokens_[token];
    switch (t.kind) {
      case Token::Kind::any_run:
        for (std::size_t skip = 0; skip <= text.size(); ++skip)
          if (match_from(token + 1, text.substr(skip))) return true;
        return false;
      case Token::Kind::any_one:
        if (text.empty()) return false;
        break;
      case Token::Kind::literal:
        if (text.empty() || text.front() != t.ch) return false;
        break;
      case Token::Kind::set: {
        if (text.empty()) return false;
        bool in = false;
        for (auto [lo, hi] : t.ranges) in = in || (text.front() >= lo && text.front() <= hi);
        if (in == t.negated) return false;
        break;
      }
    }
    text.remove_prefix(1);
  }
  return text.empty();
}

}  // namespace vorrel::shell
