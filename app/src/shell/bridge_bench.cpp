// Times the command bridge from the native side, where the clock is fine
// enough: the page sends "bench_ping" calls one after another, so the time
// between two arrivals is one whole round trip (reply to the page, the
// page's next call, and its way back). Also the time from process start to
// the first call the page makes. Driven by the end-to-end harness.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/app.h"
#include "shell/embedded_assets.h"
#include "shell/vorrel_context.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();
std::vector<Clock::time_point> g_pings;
double g_first_call_ms = -1;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string report() {
  std::vector<double> rt;
  for (std::size_t i = 1; i < g_pings.size(); ++i) rt.push_back(ms(g_pings[i] - g_pings[i - 1]));
  std::sort(rt.begin(), rt.end());
  auto pct = [&](double p) { return rt.empty() ? 0.0 : rt[std::min(rt.size() - 1, std::size_t(p / 100 * rt.size()))]; };
  char buf[256];
  std::snprintf(buf, sizeof buf, "{\"round_trips\":%zu,\"p50_ms\":%.4f,\"p99_ms\":%.4f,\"max_ms\":%.4f,\"first_call_ms\":%.1f}",
                rt.size(), pct(50), pct(99), rt.empty() ? 0.0 : rt.back(), g_first_call_ms);
  return buf;
}

std::optional<vorrel::shell::InvokeReply> handle(const vorrel::shell::Invoke& call) {
  if (g_first_call_ms < 0) g_first_call_ms = ms(Clock::now() - g_start);
  if (call.name == "bench_ping") {
    g_pings.push_back(Clock::now());
    return vorrel::shell::InvokeReply{true, "null"};
  }
  if (call.name == "bench_reset") {
    g_pings.clear();
    return vorrel::shell::InvokeReply{true, "null"};
  }
  if (call.name == "bench_report") return vorrel::shell::InvokeReply{true, report()};
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<vorrel::shell::Context> context = vorrel::shell::build_app_context(vorrel::shell::embedded_assets(), &error);
  if (!context) {
    std::fprintf(stderr, "context: %s\n", error.c_str());
    return 101;
  }
  vorrel::shell::Builder builder = vorrel::shell::Builder::default_builder();
  builder.invoke_handler(handle);
  error = builder.run(std::move(*context), argc, argv);
  std::fprintf(stderr, "bridge bench: %s\n", error.c_str());
  return 101;
}
