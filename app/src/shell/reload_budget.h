#pragma once
// How often the page is loaded again after its web process ended, and the
// address it is loaded at then. A page whose process goes down as it starts
// would otherwise load, end and load again for ever.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vorrel::shell {

class ReloadBudget {
 public:
  // At most `reloads` loads again within any `window_ms`.
  ReloadBudget(int reloads, std::int64_t window_ms) : reloads_(reloads), window_ms_(window_ms) {}

  // Counts an end at now_ms (a monotonic clock); answers whether the page is
  // to be loaded again.
  bool allow(std::int64_t now_ms);
  // The ends counted within the window up to the last one.
  int recent() const { return static_cast<int>(ends_.size()); }
  std::int64_t window_ms() const { return window_ms_; }

 private:
  int reloads_;
  std::int64_t window_ms_;
  std::deque<std::int64_t> ends_;
};

// The mark in the page's query that tells it it was loaded again after its
// web process ended: it then says that changes not yet saved were lost. A
// start carries none.
inline constexpr char kReloadedMark[] = "reloaded";

// The page's address with that mark, before any fragment.
std::string reloaded_uri(std::string_view page_uri);

}  // namespace vorrel::shell
