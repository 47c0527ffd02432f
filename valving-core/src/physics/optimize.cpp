/*
 * Minimises a scalar objective by the Nelder–Mead downhill simplex method, with no bounds. A
 * simplex of n+1 vertices is built from x0 by moving one coordinate per vertex. Each iteration
 * ranks the vertices by value and stops once best and worst agree within a relative tolerance.
 * Otherwise it replaces the worst vertex by a reflected, expanded or contracted point, or shrinks
 * all vertices toward the best. The vertices x and their values f are updated in place, and the
 * scratch vectors are allocated once and reused every iteration.
 */
#include "physics/optimize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace valving {

namespace {

// A zero step would leave vertex k+1 equal to x0 and the simplex flat along k, so such coordinates
// move by this amount instead.
constexpr double kZeroStep = 0.05;
// Relative stopping tolerance: with f_best = 3 the search stops once f_worst is within 4e-12 of
// it.
constexpr double kTolerance = 1e-12;
constexpr double kExpansion = 2.0;
constexpr double kContraction = 0.5;
constexpr double kShrink = 0.5;

[[noreturn]] void fail_dimensions(std::size_t steps, std::size_t x0) {
  std::fprintf(stderr,
               "assertion `left == right` failed: steps must match x0 dimension\n"
               "  left: %zu\n right: %zu\n",
               steps, x0);
  std::abort();
}

}  // namespace

std::pair<std::vector<double>, double> nelder_mead(const Objective& objective,
                                                   std::span<const double> x0,
                                                   std::span<const double> steps,
                                                   std::size_t max_iter) {
  if (steps.size() != x0.size()) fail_dimensions(steps.size(), x0.size());
  const std::size_t n = x0.size();
  const double nd = static_cast<double>(n);

  // NaN and both infinities become +inf, so failing points rank worst and no NaN reaches the sort
  // comparator.
  auto evaluate = [&](const std::vector<double>& v) {
    const double f = objective(v);
    return std::isfinite(f) ? f : std::numeric_limits<double>::infinity();
  };

  // Example: x0 = {1, 2} with steps = {0.1, 0} gives the vertices {1, 2}, {1.1, 2} and {1, 2.05}.
  std::vector<std::vector<double>> x(n + 1, std::vector<double>(x0.begin(), x0.end()));
  for (std::size_t k = 0; k < n; ++k) {
    const double d = steps[k] != 0.0 ? steps[k] : kZeroStep;
    x[k + 1][k] = d + x0[k];
  }
  std::vector<double> f(n + 1);
  for (std::size_t i = 0; i <= n; ++i) f[i] = evaluate(x[i]);

  std::vector<std::size_t> rank(n + 1);
  std::vector<double> c(n), xr(n), xe(n), xc(n), bx(n);
  // The n > 0 test keeps rank[n - 1] in range; with an empty x0 no iteration runs and the result
  // is x0 with its value.
  for (std::size_t iter = 0; iter < max_iter && n > 0; ++iter) {
    std::iota(rank.begin(), rank.end(), std::size_t{0});
    // A stable sort keeps tied vertices in index order, so the choice of best and worst is
    // deterministic.
    std::stable_sort(rank.begin(), rank.end(),
                     [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
    const std::size_t best = rank.front();
    const std::size_t worst = rank.back();
    const std::size_t second_worst = rank[n - 1];
    const double f_best = f[best];
    const double f_worst = f[worst];
    if ((std::fabs(f_best) + 1.0) * kTolerance >= std::fabs(f_worst - f_best)) break;

    // Centroid of every vertex except the worst, accumulated as x / n per vertex.
    std::fill(c.begin(), c.end(), 0.0);
    for (std::size_t i = 0; i <= n; ++i) {
      if (i == worst) continue;
      for (std::size_t j = 0; j < n; ++j) c[j] = x[i][j] / nd + c[j];
    }
    const std::vector<double>& w = x[worst];
    // Reflection xr = 2c - w mirrors the worst vertex through the centroid; the expansion below
    // goes twice as far, to c + 2(xr - c).
    for (std::size_t j = 0; j < n; ++j) xr[j] = (c[j] - w[j]) + c[j];
    const double fr = evaluate(xr);

    if (fr < f_best) {
      for (std::size_t j = 0; j < n; ++j) xe[j] = kExpansion * (xr[j] - c[j]) + c[j];
      const double fe = evaluate(xe);
      if (fe < fr) {
        x[worst] = xe;
        f[worst] = fe;
      } else {
        x[worst] = xr;
        f[worst] = fr;
      }
      continue;
    }
    // A reflection that beats the second-worst but not the best is kept without any further
    // evaluation.
    if (fr < f[second_worst]) {
      x[worst] = xr;
      f[worst] = fr;
      continue;
    }
    // Contracts halfway from the centroid toward xr if the reflection beat the worst, else toward
    // the worst itself; the result is accepted only if strictly better than that base.
    const bool from_reflection = fr < f_worst;
    const std::vector<double>& base = from_reflection ? xr : x[worst];
    const double f_base = from_reflection ? fr : f_worst;
    for (std::size_t j = 0; j < n; ++j) xc[j] = (base[j] - c[j]) * kContraction + c[j];
    const double fc = evaluate(xc);
    if (fc < f_base) {
      x[worst] = xc;
      f[worst] = fc;
      continue;
    }
    // Contraction failed: every other vertex moves halfway toward the best, costing n new
    // evaluations.
    bx = x[best];
    for (std::size_t i = 0; i <= n; ++i) {
      if (i == best) continue;
      for (std::size_t j = 0; j < n; ++j) x[i][j] = (x[i][j] - bx[j]) * kShrink + bx[j];
      f[i] = evaluate(x[i]);
    }
  }

  // Scans again for the best rather than reuse rank, which is stale after the last replacement or
  // when max_iter ends the loop; ties go to the lowest index.
  std::size_t best = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    if (f[i] < f[best]) best = i;
  }
  return {x[best], f[best]};
}

}  // namespace valving
