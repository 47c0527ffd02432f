// End to end through the vorrel-invoke binary: the protocol, a process
// killed mid-import or mid-seeding, seeders racing on one new file, and
// another process holding the write lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "test_support.h"

#ifndef VORREL_INVOKE_PATH
#error "VORREL_INVOKE_PATH must name the vorrel-invoke binary"
#endif

namespace vorrel::testing {
namespace {

// vorrel-invoke as a child with its stdin and stdout piped.
class Invoker {
 public:
  explicit Invoker(const std::string& db) {
    int in[2], out[2];
    // Close-on-exec, so that a later child does not keep this one's input open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(VORREL_INVOKE_PATH, VORREL_INVOKE_PATH, "--db", db.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Invoker() {
    close_input();
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  void send(const std::string& line) {
    fputs((line + "\n").c_str(), to_);
    fflush(to_);
  }
  // One answer line without its line break; empty at the end of output.
  std::string read_line() {
    std::string line;
    int c;
    while ((c = fgetc(from_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    return line;
  }
  void close_input() {
    if (to_) fclose(to_);
    to_ = nullptr;
  }
  void kill_now() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

std::string request(const std::string& cmd, const std::string& args) {
  return R"({"cmd":")" + cmd + R"(","args":)" + args + "}";
}

TEST(InvokeTool, AnswersOneLinePerRequest) {
  TempDir dir;
  Invoker tool(dir.file("t.sqlite"));
  struct Case {
    std::string line;
    std::string answer;
  } cases[] = {
      {request("seed_defaults", "{}"), R"({"ok":null})"},
      {request("get_vehicle", R"({"id":"x"})"), R"({"ok":null})"},
      {request("get_vehicle", "{}"),
       R"({"err":"invalid args `id` for command `get_vehicle`: command get_vehicle missing required key id"})"},
      {request("Predict", "{}"), R"({"err":"command Predict not found"})"},
      {R"({"cmd":"list_runs","args":{"vehicleId":"line\nbreak"}})", R"({"ok":[]})"},
      {"not json", R"({"err":"request is not JSON: expected ident at line 1 column 2"})"},
      {"[1,2]", R"({"err":"request must be an object with a string member \"cmd\""})"},
      {R"({"cmd":"identity_calibration"})",
       R"({"ok":{"area_scale":1.0,"bleed_coeff_scale":1.0,"discharge_coeff_scale":1.0,"stack_lift_offset_pa":0.0}})"},
      {request("import_calibration", R"({"backup":{"version":1,"pistons":[{"id":"x"}]}})"),
       R"({"err":"backup entry 1: missing field `brand`"})"},
      {request("import_calibration", R"({"backup":{"version":1,"pistons":[)" + piston_json("x") + "]}}"),
       R"({"ok":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tool.send(c.line);
    EXPECT_EQ(tool.read_line(), c.answer);
  }
  tool.close_input();
  EXPECT_EQ(tool.read_line(), "");
}

// Opens the file as the application would after a crash and checks it.
std::unique_ptr<db::Connection> reopen_checked(const std::string& path) {
  std::string error;
  auto conn = db::open(path, &error);
  EXPECT_NE(conn, nullptr) << error;
  if (!conn) return conn;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(conn->get(), "PRAGMA integrity_check", -1, &st, nullptr);
  EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  return conn;
}

long long number(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  return v;
}

TEST(InvokeTool, KilledDuringImportsKeepsExactlyTheCompletedSteps) {
  int killed_midway = 0;
  // Killed once a given number of imports has been answered, not after a
  // fixed time: a loaded machine may take longer than any fixed delay to
  // start the tool, and a kill before the first import proves nothing.
  for (int answered : {0, 1, 4, 12, 25}) {
    SCOPED_TRACE("kill after " + std::to_string(answered) + " answered imports");
    TempDir dir;
    const std::string path = dir.file("k.sqlite");
    {
      Invoker setup(path);
      setup.send(request("save_vehicle", R"({"vehicle":)" + vehicle_json("veh1") + "}"));
      setup.send(request("save_piston", R"({"piston":)" + piston_json("p1") + "}"));
      setup.send(request("save_shock", R"({"vehicleId":"veh1","corner":"FrontLeft","shock":)" + shock_json() + "}"));
      for (int i = 0; i < 3; ++i) ASSERT_EQ(setup.read_line(), R"({"ok":null})");
    }
    constexpr int kImports = 40;
    {
      Invoker tool(path);
      for (int i = 0; i < kImports; ++i) {
        tool.send(request("import_run_and_correct", R"({"run":)" + run_json("run" + std::to_string(i)) +
                                                        R"(,"gasPsi":150,"stack":)" + stack_json() + "}"));
      }
      for (int i = 0; i < answered; ++i) ASSERT_NE(tool.read_line(), "");
      tool.kill_now();
    }
    auto conn = reopen_checked(path);
    ASSERT_NE(conn, nullptr);
    sqlite3* db = conn->get();
    // Each import writes stack, run, piston, correction, session in that
    // order, one statement each; a kill leaves at most one import part done.
    const long long runs = number(db, "SELECT COUNT(*) FROM dyno_runs");
    const long long corrections = number(db, "SELECT COUNT(*) FROM corrections");
    const long long sessions = number(db, "SELECT COUNT(*) FROM sessions");
    const long long backing = number(db, "SELECT backing_runs FROM pistons WHERE id = 'p1'");
    EXPECT_GE(runs, answered);
    if (runs > 0 && runs < kImports) ++killed_midway;
    EXPECT_LE(runs, kImports);
    EXPECT_TRUE(sessions == corrections || sessions + 1 == corrections);
    EXPECT_TRUE(backing == corrections || backing == corrections + 1);
    EXPECT_TRUE(runs == backing || runs == backing + 1);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM stacks"), runs > 0 ? 1 : number(db, "SELECT COUNT(*) FROM stacks"));
    // The completed imports are the first ones, in order.
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM dyno_runs WHERE CAST(substr(id, 4) AS INTEGER) >= " +
                             std::to_string(runs)),
              0);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM sessions s JOIN corrections c ON "
                         "json_extract(s.json, '$.run_id') = c.run_id"),
              sessions);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM pistons WHERE json_extract(json, '$.backing_runs') != backing_runs"), 0);
  }
  // The delays must actually have stopped the tool in the middle of its work.
  EXPECT_GE(killed_midway, 2);
}

// A first seeding killed at any moment leaves each table with none or all
// of its rows, and the next seeding completes both.
TEST(InvokeTool, FirstSeedingKilledAtRandomMomentsIsAllOrNothing) {
  // How long a whole first seeding takes here, to spread the kills over it.
  auto seeding_time = [] {
    TempDir dir;
    Invoker tool(dir.file("t.sqlite"));
    tool.send(request("list_inventory", "{}"));
    EXPECT_EQ(tool.read_line(), R"({"ok":[]})");
    const auto start = std::chrono::steady_clock::now();
    tool.send(request("seed_defaults", "{}"));
    EXPECT_EQ(tool.read_line(), R"({"ok":null})");
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  };
  std::chrono::microseconds times[] = {seeding_time(), seeding_time(), seeding_time()};
  std::sort(std::begin(times), std::end(times));
  const auto span = std::max(times[1], std::chrono::microseconds(500));
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long long> moment(0, span.count() * 3 / 2);
  // Rounds go on until enough kills came before the end of the seeding; a
  // busy machine makes the times vary.
  int stopped_before_the_end = 0;
  for (int round = 0; round < 150 && (round < 30 || stopped_before_the_end < 8); ++round) {
    const auto delay = std::chrono::microseconds(moment(random));
    SCOPED_TRACE("kill " + std::to_string(delay.count()) + " us into the seeding");
    TempDir dir;
    const std::string path = dir.file("k.sqlite");
    {
      Invoker tool(path);
      tool.send(request("list_inventory", "{}"));  // answered: the database is open
      ASSERT_EQ(tool.read_line(), R"({"ok":[]})");
      tool.send(request("seed_defaults", "{}"));
      std::this_thread::sleep_for(delay);
      tool.kill_now();
    }
    auto conn = reopen_checked(path);
    ASSERT_NE(conn, nullptr);
    const long long pistons = number(conn->get(), "SELECT COUNT(*) FROM pistons");
    const long long shims = number(conn->get(), "SELECT COUNT(*) FROM shim_inventory");
    EXPECT_TRUE(pistons == 0 || pistons == 6) << pistons << " pistons";
    EXPECT_TRUE(shims == 0 || shims == 30) << shims << " inventory rows";
    if (shims == 0) ++stopped_before_the_end;
    conn.reset();
    Invoker again(path);
    again.send(request("seed_defaults", "{}"));
    EXPECT_EQ(again.read_line(), R"({"ok":null})");
    again.close_input();
    auto after = reopen_checked(path);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(number(after->get(), "SELECT COUNT(*) FROM pistons"), 6);
    EXPECT_EQ(number(after->get(), "SELECT COUNT(*) FROM shim_inventory"), 30);
  }
  // The kills must actually have come before the seeding ended.
  EXPECT_GE(stopped_before_the_end, 8);
}

// Several first starts seeding one new file at the same moment: the count
// and the inserts are one step, so exactly one of them seeds each table.
TEST(InvokeTool, SimultaneousFirstSeedingsSeedOnce) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string path = dir.file("s.sqlite");
    std::vector<std::unique_ptr<Invoker>> tools;
    // Opened one after the other (opening a new file at the same moment is
    // the application's own start-up lock's business); seeding all at once.
    for (int i = 0; i < 4; ++i) {
      tools.push_back(std::make_unique<Invoker>(path));
      tools.back()->send(request("list_inventory", "{}"));
      ASSERT_EQ(tools.back()->read_line(), R"({"ok":[]})");
    }
    for (auto& tool : tools) tool->send(request("seed_defaults", "{}"));
    for (auto& tool : tools) EXPECT_EQ(tool->read_line(), R"({"ok":null})");
    tools.clear();
    auto conn = reopen_checked(path);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(number(conn->get(), "SELECT COUNT(*) FROM pistons"), 6);
    EXPECT_EQ(number(conn->get(), "SELECT COUNT(*) FROM shim_inventory"), 30);
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define VORREL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORREL_UNDER_ASAN 1
#endif
#endif

// One long request line: the parsed value may take a small multiple of the
// line, not a node of every kind per number.
TEST(InvokeTool, LongArgumentLineStaysWithinTwelveTimesItsSize) {
#ifdef VORREL_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's own bookkeeping dwarfs the measure";
#else
  TempDir dir;
  const std::string input = dir.file("long.jsonl");
  std::string line = R"({"cmd":"save_inventory_row","args":{"row":[)";
  constexpr std::size_t kNumbers = 10'000'000;
  line.reserve(line.size() + 2 * kNumbers + 8);
  for (std::size_t i = 0; i < kNumbers; ++i) line.append(i == 0 ? "1" : ",1");
  line.append("]}}\n");
  {
    FILE* f = fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(line.data(), 1, line.size(), f), line.size());
    fclose(f);
  }
  const std::string db = dir.file("m.sqlite");
  const pid_t pid = fork();
  if (pid == 0) {
    if (freopen(input.c_str(), "r", stdin) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execl(VORREL_INVOKE_PATH, VORREL_INVOKE_PATH, "--db", db.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const double peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  EXPECT_LE(peak_bytes, 12.0 * static_cast<double>(line.size()))
      << "peak " << usage.ru_maxrss << " kB for a line of " << line.size() << " bytes";
#endif
}

TEST(InvokeTool, AnotherWriterMakesWritesWaitThenFail) {
  TempDir dir;
  const std::string path = dir.file("l.sqlite");
  std::string error;
  auto conn = db::open(path, &error);
  ASSERT_NE(conn, nullptr) << error;
  AppState state(std::move(conn));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto args = parse_or_die(R"({"vehicle":)" + vehicle_json("veh1") + "}");
  // Released while the write waits: the write goes through.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto start = std::chrono::steady_clock::now();
  auto out = dispatch(&state, "save_vehicle", args);
  release.join();
  EXPECT_EQ(out.status, InvokeOutcome::Status::ok) << out.text;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

  // Held past the busy timeout: SQLite's own message, after about 5 s.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  start = std::chrono::steady_clock::now();
  out = dispatch(&state, "save_vehicle", args);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(out.status, InvokeOutcome::Status::error);
  EXPECT_EQ(out.text, "database is locked");
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  EXPECT_LT(waited, std::chrono::milliseconds(9000));
  // Reads still see the last committed state meanwhile (WAL).
  EXPECT_EQ(dispatch(&state, "get_vehicle", parse_or_die(R"({"id":"veh1"})")).status, InvokeOutcome::Status::ok);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
}  // namespace vorrel::testing
