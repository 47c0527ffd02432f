#include "shell/reload_budget.h"

namespace vorrel::shell {

bool ReloadBudget::allow(std::int64_t now_ms) {
  while (!ends_.empty() && now_ms - ends_.front() >= window_ms_) ends_.pop_front();
  ends_.push_back(now_ms);
  return static_cast<int>(ends_.size()) <= reloads_;
}

}  // namespace vorrel::shell
