// End to end through the vorrel-invoke binary: the protocol, a process
// killed mid-import or mid-seeding, seeders racing on one new file, and
// another process holding the write lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "test_support.h"

#ifndef VORREL_INVOKE_PATH
#error "VORREL_INVOKE_PATH must name the vorrel-invoke binary"
#endif
#ifndef VORREL_INVOKE_STOPPING_PATH
#error "VORREL_INVOKE_STOPPING_PATH must name the copy of vorrel-invoke that stops itself"
#endif

namespace vorrel::testing {
namespace {

// vorrel-invoke as a child with its stdin and stdout piped. Given a stop
// point (TABLE:N or TABLE:N+W, see fixtures/stop_points.cpp), the copy that
// stops itself there.
class Invoker {
 public:
  explicit Invoker(const std::string& db, const std::string& stop_at = "") {
    int in[2], out[2];
    // Close-on-exec, so that a later child does not keep this one's input open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
    const char* binary = stop_at.empty() ? VORREL_INVOKE_PATH : VORREL_INVOKE_STOPPING_PATH;
    // Made before the fork: the child only execs.
    const std::string stop_env = "VORREL_STOP_AT=" + stop_at;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    if (!stop_at.empty()) env.push_back(const_cast<char*>(stop_env.c_str()));
    env.push_back(nullptr);
    const char* argv[] = {binary, "--db", db.c_str(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execve(binary, const_cast<char* const*>(argv), env.data());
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
  // Waits until the tool has stopped at its stop point; false if it ended
  // without reaching it (give it its whole input first, then close_input).
  bool wait_for_stop() {
    int status = 0;
    if (waitpid(pid_, &status, WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(status)) return true;
    pid_ = -1;
    return false;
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
  // Each import writes stack, run, piston, correction, session in that
  // order, one statement each. The tool stops itself inside import
  // answered + 1, at one of those steps in turn, and is killed there: the
  // imports before it are whole, and of that one only the steps before the
  // stop are kept.
  struct Case {
    int answered;
    const char* stop_at;
    long long runs, backing, corrections, sessions;
  } cases[] = {
      {0, "stacks:1", 0, 0, 0, 0},
      {1, "dyno_runs:2", 1, 1, 1, 1},
      {4, "pistons:5", 5, 4, 4, 4},
      {12, "corrections:13", 13, 13, 12, 12},
      {25, "sessions:26", 26, 26, 26, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("killed at ") + c.stop_at + ", after " + std::to_string(c.answered) + " answered imports");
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
      Invoker tool(path, c.stop_at);
      // Well within a pipe's room: the tool may stop before it reads them.
      for (int i = 0; i < kImports; ++i) {
        tool.send(request("import_run_and_correct", R"({"run":)" + run_json("run" + std::to_string(i)) +
                                                        R"(,"gasPsi":150,"stack":)" + stack_json() + "}"));
      }
      tool.close_input();
      for (int i = 0; i < c.answered; ++i) ASSERT_NE(tool.read_line(), "");
      ASSERT_TRUE(tool.wait_for_stop()) << "the tool ended without reaching its stop point";
      tool.kill_now();
    }
    auto conn = reopen_checked(path);
    ASSERT_NE(conn, nullptr);
    sqlite3* db = conn->get();
    const long long runs = number(db, "SELECT COUNT(*) FROM dyno_runs");
    const long long corrections = number(db, "SELECT COUNT(*) FROM corrections");
    const long long sessions = number(db, "SELECT COUNT(*) FROM sessions");
    const long long backing = number(db, "SELECT backing_runs FROM pistons WHERE id = 'p1'");
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(backing, c.backing);
    EXPECT_EQ(corrections, c.corrections);
    EXPECT_EQ(sessions, c.sessions);
    // At most one import part done, whichever step the kill came in.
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
}

// A first seeding killed at any step leaves each table with none or all of
// its rows, and the next seeding completes both. The tool stops itself at
// the step, so the kill comes exactly there on any machine: inside the
// first table's transaction and its commit, between the tables, inside the
// second's, and after both.
TEST(InvokeTool, FirstSeedingKilledAtAnyStepIsAllOrNothing) {
  struct Case {
    const char* label;
    const char* stop_at;  // empty: killed once the seeding has answered
    long long pistons, shims;
  } cases[] = {
      {"while the first piston is written", "pistons:1", 0, 0},
      {"with every piston written, before their commit", "pistons:6", 0, 0},
      {"with the pistons' commit begun in the log", "pistons:6+1", 0, 0},
      {"between the tables: the pistons committed, the first shim size written", "shim_inventory:1", 6, 0},
      {"with every shim size written, before their commit", "shim_inventory:30", 6, 0},
      {"with the shim sizes' commit begun in the log", "shim_inventory:30+1", 6, 0},
      {"after both, the seeding answered", "", 6, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.file("k.sqlite");
    {
      Invoker tool(path, c.stop_at);
      tool.send(request("list_inventory", "{}"));  // answered: the database is open
      ASSERT_EQ(tool.read_line(), R"({"ok":[]})");
      tool.send(request("seed_defaults", "{}"));
      if (*c.stop_at == '\0') {
        ASSERT_EQ(tool.read_line(), R"({"ok":null})");
      } else {
        tool.close_input();
        ASSERT_TRUE(tool.wait_for_stop()) << "the tool ended without reaching " << c.stop_at;
      }
      tool.kill_now();
    }
    auto conn = reopen_checked(path);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(number(conn->get(), "SELECT COUNT(*) FROM pistons"), c.pistons);
    EXPECT_EQ(number(conn->get(), "SELECT COUNT(*) FROM shim_inventory"), c.shims);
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
  // Released while the write waits: the write goes through. Timed from
  // before the release is set going, so that the write, which cannot end
  // before the commit, takes at least the release's delay however the two
  // threads are scheduled.
  auto start = std::chrono::steady_clock::now();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto out = dispatch(&state, "save_vehicle", args);
  release.join();
  EXPECT_EQ(out.status, InvokeOutcome::Status::ok) << out.text;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

  // Held past the busy timeout: SQLite's own message, after the 5 s it
  // sleeps in all. A loaded machine only lengthens each of its sleeps; the
  // upper bound guards against a write that never gives up.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  start = std::chrono::steady_clock::now();
  out = dispatch(&state, "save_vehicle", args);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(out.status, InvokeOutcome::Status::error);
  EXPECT_EQ(out.text, "database is locked");
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  EXPECT_LT(waited, std::chrono::seconds(120));
  // Reads still see the last committed state meanwhile (WAL).
  EXPECT_EQ(dispatch(&state, "get_vehicle", parse_or_die(R"({"id":"veh1"})")).status, InvokeOutcome::Status::ok);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
}  // namespace vorrel::testing
