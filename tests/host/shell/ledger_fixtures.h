// Small helpers for the ledger's tests: sales as the page records them, and entries by key.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "store/ledger/sales_ledger.h"

// A paid sale of `total` reais at `time` (ms), as the page records it once the order is known.
inline pdv::json paid_sale(const std::string& key, std::int64_t id, std::int64_t time,
                           double total = 10) {
  return {
      {"key", key},     {"id", id},         {"numero", id + 5000},         {"time", time},
      {"total", total}, {"status", "paid"}, {"paymentMethod", "Dinheiro"}, {"paymentType", "cash"}};
}

inline pdv::json entry_of(pdv::store::sales_ledger& ledger, const std::string& key,
                          const std::string& account = "caixa") {
  auto found = ledger.entry(account, key);
  EXPECT_TRUE(found) << found.error_text();
  return found ? found.value() : pdv::json();
}

inline std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Waits for what a background thread writes on its own schedule.
template <class Condition>
bool eventually(Condition condition, int tries = 500) {
  for (int i = 0; i < tries && !condition(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}
