// Records as JSON text in rows: lists skip what they cannot read, single
// reads treat it as absent; ids are bound, never spliced.
#include <algorithm>
#include <regex>
#include <set>

#include "db/rows.h"
#include "db/statement.h"
#include "domain/vehicle.h"
#include "test_support.h"

namespace vorrel::testing {
namespace {

using valving::Vehicle;

// Adds a way to insert vehicle rows whose json column holds any SQL expression, so a test can
// store text that no save command would accept.
class RowsTest : public BackendTest {
 protected:
  // json_sql is spliced in unquoted, so callers pass a whole SQL expression: a quoted literal, a
  // blob literal or a CAST. The id is spliced between single quotes, so an id holding a quote has
  // to be inserted by hand instead. Make and model are fixed filler.
  void put_vehicle(const std::string& id, const std::string& json_sql, int updated_at) {
    exec("INSERT INTO vehicles (id, make, model, json, updated_at) VALUES ('" + id + "','m','m'," + json_sql + "," +
         std::to_string(updated_at) + ")");
  }
};

// With no rows the list read succeeds with an empty vector, and the capture proves it printed
// nothing.
TEST_F(RowsTest, EmptyTableListsNothingAndSaysNothing) {
  ::testing::internal::CaptureStderr();
  auto list = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles ORDER BY updated_at DESC");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list.value().empty());
}

TEST_F(RowsTest, MalformedRowIsSkippedInListsAndAbsentInSingleReads) {
  // The updated_at values 3, 2, 2, 1 put the two readable rows first and last under the DESC
  // order, so their positions in the result show that skipping did not reorder anything.
  put_vehicle("a", "'" + vehicle_json("a") + "'", 3);
  // This row parses as JSON but lacks the id field, which yields the missing-field message checked
  // below.
  put_vehicle("bad", "'{}'", 2);
  put_vehicle("notjson", "'not json'", 2);
  put_vehicle("b", "'" + vehicle_json("b") + "'", 1);

  ::testing::internal::CaptureStderr();
  auto list = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles ORDER BY updated_at DESC");
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(list);
  ASSERT_EQ(list.value().size(), 2u);
  EXPECT_EQ(list.value()[0].id, "a");
  EXPECT_EQ(list.value()[1].id, "b");
  EXPECT_NE(err.find("db: skipping malformed row: missing field `id` at line 1 column 2\n"), std::string::npos) << err;
  // Two bad rows give exactly two newlines: one line per skipped row and none for the good ones.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

  // A reader message quoting stored text that holds a NUL still makes one whole line.
  std::string nul_variant = vehicle_json("nul");
  // Swaps the 9-character variant name for one carrying a JSON escape of NUL, so the decoded name
  // holds a NUL byte and matches no known variant.
  nul_variant.replace(nul_variant.find("AxleSplit"), 9, "Axle\\u0000Split");
  put_vehicle("nul", "'" + nul_variant + "'", 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles WHERE id = 'nul'"));
  const std::string nul_line = ::testing::internal::GetCapturedStderr();
  // The NUL is appended as a character because inside a string literal it would end the C string
  // there.
  const std::string expected = std::string("db: skipping malformed row: unknown variant `Axle") + '\0' + "Split`";
  // rfind at position 0 can only match at the start, so this checks that the line begins with the
  // expected text, NUL included.
  EXPECT_EQ(nul_line.rfind(expected, 0), 0u) << nul_line;
  EXPECT_NE(nul_line.find(" at line 1 column "), std::string::npos) << nul_line;
  EXPECT_EQ(std::count(nul_line.begin(), nul_line.end(), '\n'), 1);
  EXPECT_EQ(nul_line.back(), '\n');

  ::testing::internal::CaptureStderr();
  // A single read of the row that lacks id succeeds with no value and, unlike the list read,
  // prints nothing.
  auto one = db::fetch_one_json<Vehicle>(*state_->conn, db::Table::vehicles, "bad");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(one);
  EXPECT_FALSE(one.value().has_value());
  auto good = db::fetch_one_json<Vehicle>(*state_->conn, db::Table::vehicles, "a");
  ASSERT_TRUE(good && good.value());
  EXPECT_EQ(good.value()->make, "Toyota");
}

// A column that cannot become text fails the whole read rather than being skipped. The list fails
// even though row a is good, and both read paths report the same message.
TEST_F(RowsTest, ColumnThatIsNotTextFailsTheWholeList) {
  put_vehicle("a", "'" + vehicle_json("a") + "'", 3);
  struct Case {
    const char* label;
    const char* value;
    const char* message;
  } cases[] = {
      {"blob", "x'7b7d'", "Invalid column type Blob at index: 0, name: json"},
      {"invalid utf-8", "CAST(x'7b22ff' AS TEXT)",
       "Conversion error from type Text at index: 0, invalid utf-8 sequence of 1 bytes from index 2"},
      {"cut utf-8", "CAST(x'7be282' AS TEXT)",
       "Conversion error from type Text at index: 0, incomplete utf-8 byte sequence from index 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing x first leaves one bad row per case, so each message comes from that case alone.
    exec("DELETE FROM vehicles WHERE id = 'x'");
    put_vehicle("x", c.value, 1);
    auto list = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles ORDER BY updated_at DESC");
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error().message, c.message);
    auto one = db::fetch_one_json<Vehicle>(*state_->conn, db::Table::vehicles, "x");
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().message, c.message);
  }
}

TEST_F(RowsTest, ParametersAreBoundAndCounted) {
  auto none = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles WHERE id = ?1");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "Wrong number of parameters passed to query. Got 0, needed 1");
  auto extra = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles", {"x"});
  ASSERT_FALSE(extra);
  EXPECT_EQ(extra.error().message, "Wrong number of parameters passed to query. Got 1, needed 0");

  const std::string hostile = "a' OR '1'='1";
  // The hostile id goes in with each quote doubled, as a SQL literal needs, because put_vehicle
  // would place its quotes straight into the statement.
  exec("INSERT INTO vehicles (id, make, model, json, updated_at) VALUES ('a'' OR ''1''=''1','m','m','" +
       vehicle_json("a'' OR ''1''=''1") + "',1)");
  put_vehicle("plain", "'" + vehicle_json("plain") + "'", 2);
  auto hit = db::fetch_one_json<Vehicle>(*state_->conn, db::Table::vehicles, hostile);
  ASSERT_TRUE(hit && hit.value());
  EXPECT_EQ(hit.value()->id, hostile);
  // An id shaped to widen a spliced WHERE clause matches no stored id, so the read succeeds with
  // no value.
  auto miss = db::fetch_one_json<Vehicle>(*state_->conn, db::Table::vehicles, "x' OR 1=1 --");
  ASSERT_TRUE(miss);
  EXPECT_FALSE(miss.value());
  auto listed = db::fetch_all_json<Vehicle>(*state_->conn, "SELECT json FROM vehicles WHERE id = ?1", {hostile});
  ASSERT_TRUE(listed);
  // The table holds two rows, and only the one whose id equals the bound text comes back.
  ASSERT_EQ(listed.value().size(), 1u);
}

TEST(Rows, MillisecondsCutTheFractionAndStopAtTheEpoch) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  // 1,999,999,999 ns is 1.999999999 s, which becomes 1999 ms: the fraction is cut, not rounded up
  // to 2000.
  EXPECT_EQ(db::ms_since_epoch(epoch + nanoseconds(1'999'999'999)), 1999);
  EXPECT_EQ(db::ms_since_epoch(epoch), 0);
  EXPECT_EQ(db::ms_since_epoch(epoch - seconds(5)), 0);
  // Only checks that the live clock gives a large positive count and not the clamped 0.
  EXPECT_GT(db::now_ms(), 1'700'000'000'000);
}

TEST(Rows, UuidsAreVersionFourLowerCaseAndFresh) {
  // The third group must start with 4 and the fourth with 8, 9, a or b, and capital letters fail
  // the match.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = db::new_uuid();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// Valid input gives an empty text. Otherwise the text names a byte index into the input, in the
// same wording the column conversion errors above carry.
TEST(Rows, Utf8ErrorTexts) {
  struct Case {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"plain ascii \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", ""},
      {"ab\xff", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"\xe2\x82x", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"\xed\xa0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // a surrogate
      {"\xc0\xaf", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong
      {"x\xf0\x9f\x98", "incomplete utf-8 byte sequence from index 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(db::utf8_error_text(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace vorrel::testing
