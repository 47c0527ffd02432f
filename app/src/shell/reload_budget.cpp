/*
 * Keeps the times of recent process ends in a queue, dropping those older than the window, and
 * builds the marked reload address.
 */
#include "shell/reload_budget.h"

namespace vorrel::shell {

bool ReloadBudget::allow(std::int64_t now_ms) {
  while (!ends_.empty() && now_ms - ends_.front() >= window_ms_) ends_.pop_front();
  ends_.push_back(now_ms);
  // The new end counts too, so with 3 reloads the fourth end inside the window is refused.
  return static_cast<int>(ends_.size()) <= reloads_;
}

std::string reloaded_uri(std::string_view page_uri) {
  const std::size_t hash = page_uri.find('#');
  std::string_view before = page_uri.substr(0, hash);
  std::string out(before);
  out += before.find('?') == std::string_view::npos ? '?' : '&';
  out += kReloadedMark;
  if (hash != std::string_view::npos) out += page_uri.substr(hash);
  return out;
}

}  // namespace vorrel::shell
