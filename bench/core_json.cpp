// Reading and writing a 1000-point damping curve: the largest record a
// command moves (a measured run's curve), from text and from a parsed value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "curve.h"
#include "json/json.h"

namespace {

using namespace valving;

DampingCurve big_curve() {
  DampingCurve c;
  c.zones = ZoneBoundaries::default_zones();
  for (int i = 0; i < 1000; ++i) {
    const double v = 0.0254 * (i + 1) / 40.0;
    c.grid.points_mps.push_back(v);
    c.compression_n.push_back(1500.0 * std::sqrt(v) + 0.1 * i);
    c.rebound_n.push_back(2100.0 * std::pow(v, 0.7) + 0.37 * i);
  }
  return c;
}

void BM_CurveWrite(benchmark::State& state) {
  const DampingCurve c = big_curve();
  std::string out;
  for (auto _ : state) {
    out.clear();
    json::serialize(c, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_CurveWrite);

void BM_CurveReadText(benchmark::State& state) {
  const std::string text = json::to_json(big_curve());
  for (auto _ : state) {
    auto r = json::from_text<DampingCurve>(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CurveReadText);

void BM_CurveReadValue(benchmark::State& state) {
  const std::string text = json::to_json(big_curve());
  const json::Value value = json::parse(text).value();
  for (auto _ : state) {
    auto r = json::from_value<DampingCurve>(value);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CurveReadValue);

void BM_ValueParse(benchmark::State& state) {
  const std::string text = json::to_json(big_curve());
  for (auto _ : state) {
    auto r = json::parse(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValueParse);

// A long argument line: one array of a million numbers, the path on which
// the reader counts ahead to make room once.
void BM_ValueParseLongArray(benchmark::State& state) {
  std::string text = "[";
  for (int i = 0; i < 1'000'000; ++i) text.append(i ? ",1.5" : "1.5");
  text.push_back(']');
  for (auto _ : state) {
    auto r = json::parse(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ValueParseLongArray)->Unit(benchmark::kMillisecond);

}  // namespace
