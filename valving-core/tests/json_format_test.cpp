/*
 * Checks the JSON writers and reader against each other: write_f64 and write_string produce fixed
 * text, parse builds a Value tree that write_value turns back into text, and parse errors carry a
 * message with a line and column. Several tests round-trip through both directions, so a change to
 * either side shows up as a failed comparison. The last tests cover limits: numbers too small or
 * too large, long inputs, and nesting depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "json/json.h"

namespace valving::json {
namespace {

// Starts from an empty string so the result holds only the text write_f64 appended for this one
// value.
std::string f64(double v) {
  std::string out;
  write_f64(out, v);
  return out;
}

// Plain decimal is kept from 1e-5 up to 1e15, and integral values keep a trailing ".0". Below that
// range and from 1e16 up, exponent form is used: positive exponents carry "+" (1e16 gives
// "1e+16"), negative ones do not (1e-6 gives "1e-6"). Digits are the shortest that read back
// exactly, and NaN and both infinities become null.
TEST(FloatFormat, WritesTheFixedForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0254, "0.0254"},
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e-5, "0.00001"},
      {1e-6, "1e-6"},
      {2e-6, "2e-6"},
      {3.1416e-8, "3.1416e-8"},
      {1e16, "1e+16"},
      {1.5e300, "1.5e+300"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {1000000000000000.0, "1000000000000000.0"},
      {50000.0, "50000.0"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {0.07619999999999999, "0.07619999999999999"},
      {1034213.5939752, "1034213.5939752"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    // Labels each failure with the expected text, so the row that failed can be found.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(f64(c.value), c.text);
  }
}

// Exact equality of the parsed double with the written one means the writer never drops a digit
// that the reader needs.
TEST(FloatFormat, EveryWrittenFloatReadsBackToTheSameBits) {
  // A spread of magnitudes across both notations and their borders.
  double v = 1.2345678901234567e-310;
  // Starts in the subnormal range and multiplies by about 1.732 each step, so values cross both
  // notation borders at many mantissas; the isfinite check ends the loop if the product overflows.
  for (int i = 0; i < 2000; ++i, v *= 1.7320508075688772) {
    if (!std::isfinite(v)) break;
    auto parsed = parse(f64(v));
    ASSERT_TRUE(parsed.ok()) << f64(v);
    ASSERT_EQ(parsed.value().as_float(), v) << f64(v);
  }
}

TEST(StringFormat, EscapesOnlyWhatMustBeEscaped) {
  std::string out;
  // The explicit length keeps exactly these 16 bytes: the quote, the backslash, five control
  // characters with short escapes, two other control bytes, DEL, a two-byte UTF-8 sequence and a
  // slash.
  write_string(out, std::string("a\"b\\c\b\t\n\f\r\x01\x1f\x7f\xc3\xa9/", 16));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\xc3\xa9/\"");
}

TEST(ValueTree, KeepsNumberKindsAndSortsMembers) {
  // The array mixes number kinds: 2^64-1 still fits an unsigned integer, but 2^64 does not and is
  // written back as a float; "-0" is kept as a float and writes as -0.0.
  auto v = parse(R"({"b":[1,-2,2.0,-0,18446744073709551615,18446744073709551616],"a":"x","b2":null,"a":true})");
  ASSERT_TRUE(v.ok()) << v.error().display();
  std::string out;
  write_value(v.value(), out);
  // Members by key in byte order; of two equal keys the later one wins.
  EXPECT_EQ(out, R"({"a":true,"b":[1,-2,2.0,-0.0,18446744073709551615,1.8446744073709552e+19],"b2":null})");
  // find returns a pointer into the tree, or null for an absent key, as the last check shows.
  const Value* b = v.value().find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->items()[0].kind(), Value::Kind::UInt);
  EXPECT_EQ(b->items()[1].kind(), Value::Kind::NegInt);
  EXPECT_EQ(b->items()[2].kind(), Value::Kind::Float);
  EXPECT_EQ(b->items()[3].kind(), Value::Kind::Float);
  EXPECT_EQ(v.value().find("zz"), nullptr);
}

TEST(ValueTree, UnescapesStringsIntoUtf8) {
  auto v = parse(R"(["\u00e9\ud83d\ude00\/\"", "\u0000"])");
  ASSERT_TRUE(v.ok()) << v.error().display();
  EXPECT_EQ(v.value().items()[0].as_string(), "\xc3\xa9\xf0\x9f\x98\x80/\"");
  EXPECT_EQ(v.value().items()[1].as_string(), std::string(1, '\0'));
}

// Past a few thousand entries the reader counts ahead to make room at once;
// what it reads must not change with that.
TEST(ValueTree, LongArraysAndObjectsReadAsShortOnesDo) {
  // Entries put commas, brackets and braces inside strings and nested containers, where they must
  // not count as separators of the outer array.
  const char* entries[] = {"1", R"("a,]\"[{")", "[2,[3,\"x\"]]", "{}", R"("")", R"({"k":[",",{}]})", "-0.5"};
  std::string array = "[";
  // Cycles through the seven entries 20000 times, with a comma only between entries.
  for (int i = 0; i < 20000; ++i) array.append(i ? "," : "").append(entries[i % 7]);
  array.push_back(']');
  auto v = parse(array);
  ASSERT_TRUE(v.ok()) << v.error().display();
  EXPECT_EQ(v.value().items().size(), 20000u);
  std::string out;
  write_value(v.value(), out);
  // The input already uses the written form (no spaces, sorted keys), so the output must match it
  // byte for byte.
  EXPECT_EQ(out, array);

  // Keys in falling order, one repeated at the end: sorted, the later wins.
  std::string object = "{", sorted = "{";
  // The 100000 offset gives every key six digits (k100000 to k109999), so byte order and numeric
  // order agree; the keys are appended from k109999 down.
  for (int i = 9999; i >= 0; --i) object.append(i < 9999 ? "," : "").append("\"k" + std::to_string(100000 + i) + "\":" + std::to_string(i));
  object.append(R"(,"k100005":"last"})");
  for (int i = 0; i < 10000; ++i) {
    // The expected text lists the keys rising, with the value of k100005 replaced by "last".
    sorted.append(i ? "," : "").append("\"k" + std::to_string(100000 + i) + "\":" + (i == 5 ? "\"last\"" : std::to_string(i)));
  }
  sorted.push_back('}');
  auto o = parse(object);
  ASSERT_TRUE(o.ok()) << o.error().display();
  out.clear();
  write_value(o.value(), out);
  EXPECT_EQ(out, sorted);

  // Copies are deep: one outlives the other unchanged.
  auto copy = std::make_unique<Value>(v.value());
  Value moved = std::move(o).value();
  // Overwriting v after the copy checks that the copy shares no storage with it.
  v = Value::null();
  out.clear();
  write_value(*copy, out);
  EXPECT_EQ(out, array);
  copy.reset();
  out.clear();
  write_value(moved, out);
  EXPECT_EQ(out, sorted);

  // Errors late in a long array are the same errors, at the same place.
  const std::string ones = [] {
    std::string t = "[";
    for (int i = 0; i < 9000; ++i) t.append(i ? ",1" : "1");
    return t;
  }();
  const struct {
    std::string text, error;
  } cases[] = {
      {ones + ",]", "trailing comma at line 1 column " + std::to_string(ones.size() + 2)},
      {ones + ",\"a,b", "EOF while parsing a string at line 1 column " + std::to_string(ones.size() + 5)},
      {ones + ",\"\\", "EOF while parsing a string at line 1 column " + std::to_string(ones.size() + 3)},
      {ones, "EOF while parsing a list at line 1 column " + std::to_string(ones.size())},
  };
  // Columns count from 1 and point at the last character read. For example, ",]" ends at column
  // 17999 + 2, on the bracket, and at end of input the error reports the column of the last
  // character.
  for (const auto& c : cases) {
    auto bad = parse(c.text);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().display(), c.error);
  }
}

TEST(SyntaxErrors, CarryTheReaderMessagesAndPosition) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trUe", "expected ident at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"1.", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"1e+", "invalid number at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1] [", "trailing characters at line 1 column 5"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"[\n1,\n  x]", "expected value at line 3 column 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse(c.text);
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error().display(), c.error);
  }
}

// Values below the smallest subnormal read as zero and keep their sign, so -1e-400 gives -0.0.
TEST(SyntaxErrors, TinyNumbersUnderflowToZeroInsteadOfFailing) {
  auto v = parse("[1e-400,-1e-400,0.0000000000000000000000000000000000000000001e-300]");
  ASSERT_TRUE(v.ok()) << v.error().display();
  EXPECT_EQ(v.value().items()[0].as_float(), 0.0);
  EXPECT_TRUE(std::signbit(v.value().items()[1].as_float()));
}

// Exactly 128 nested arrays are accepted and 129 are refused; the check reads message, the text
// without its position.
TEST(SyntaxErrors, NestingIsLimitedTo128Levels) {
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(parse(ok).ok());
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  auto v = parse(deep);
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error().message, "recursion limit exceeded");
  // A hostile depth is refused without exhausting the stack.
  EXPECT_FALSE(parse(std::string(1000000, '[')).ok());
}

}  // namespace
}  // namespace valving::json
