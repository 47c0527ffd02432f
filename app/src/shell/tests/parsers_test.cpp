/*
 * Tests two small parsers. SemVer::parse must split valid text into its numbers and labels, and
 * to_string must give back the input exactly. A refusal must quote the input in its error.
 * LabelPattern::compile takes only * and ? globs, matches whole labels with case counted, and
 * refuses brackets and backslashes with an error that mentions "glob pattern".
 */
#include <gtest/gtest.h>

#include "shell/label_pattern.h"
#include "shell/semver.h"

namespace vorrel::shell {
namespace {

TEST(SemVer, ParsesValidAndRejectsMalformed) {
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t major = 0, minor = 0, patch = 0;
    const char* pre = "";
    const char* build = "";
  };
  // Refused: a leading zero in a core number or a numeric pre-release label, an empty label after
  // "-" or "+", an empty label between dots, a "v" prefix, non-digits, and a major too large for
  // 64 bits. "0A" is alphanumeric, so its zero is allowed, and build labels such as "001" may
  // start with zero.
  const Case cases[] = {
      {"0.1.1", true, 0, 1, 1, "", ""},
      {"10.20.30", true, 10, 20, 30, "", ""},
      {"1.0.0-alpha.1+build.5", true, 1, 0, 0, "alpha.1", "build.5"},
      {"1.0.0-0A.is.legal", true, 1, 0, 0, "0A.is.legal", ""},
      {"1.0.0+001", true, 1, 0, 0, "", "001"},
      {"0.1", false},
      {"0.1.1.1", false},
      {"01.1.1", false},
      {"1.1.1-01", false},
      {"1.1.1-", false},
      {"1.1.1+", false},
      {"1.1.1-a..b", false},
      {"v1.1.1", false},
      {"", false},
      {"1.1.x", false},
      {"99999999999999999999.0.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<SemVer> v = SemVer::parse(c.text, &error);
    ASSERT_EQ(v.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.text), std::string::npos);
      continue;
    }
    EXPECT_EQ(v->major, c.major);
    EXPECT_EQ(v->minor, c.minor);
    EXPECT_EQ(v->patch, c.patch);
    EXPECT_EQ(v->pre, c.pre);
    EXPECT_EQ(v->build, c.build);
    // The text comes back unchanged, so the parse keeps every label exactly as given.
    EXPECT_EQ(v->to_string(), c.text);
  }
}

// GLib's pattern spec answers as the hand-written matcher did on every
// pattern without classes or escapes, "main" of the tables among them.
TEST(LabelPattern, MatchesLabels) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // "?" needs exactly one character, so "*?" fails on an empty label while "**" matches it.
  const Case cases[] = {
      {"main", "main", true},  {"main", "Main", false}, {"main", "main2", false}, {"main", "", false},
      {"main", "xmain", false}, {"*", "", true},        {"*", "anything", true},  {"ma*", "main", true},
      {"*n", "main", true},    {"m*i*n", "main", true}, {"m?in", "main", true},   {"m?in", "min", false},
      {"*?", "", false},       {"**", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.text);
    std::string error;
    std::optional<LabelPattern> p = LabelPattern::compile(c.pattern, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->matches(c.text), c.match);
    // source() gives back the compiled text unchanged.
    EXPECT_EQ(p->source(), c.pattern);
  }
}

// Patterns another glob dialect would read as classes or escapes.
TEST(LabelPattern, RejectsClassesAndEscapes) {
  // The list covers unclosed and closed classes, a range, a lone "]", a trailing backslash and an
  // escaped star.
  for (const char* p : {"[abc", "main\\", "[", "[!", "[z-a]", "[a-c]x", "]", "\\*"}) {
    SCOPED_TRACE(p);
    std::string error;
    EXPECT_FALSE(LabelPattern::compile(p, &error));
    EXPECT_NE(error.find("glob pattern"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorrel::shell
