// Offline sales through the sales ledger itself: the reserve beside the sales, a sale's codes and
// row in one step, and the queue of sales to send as a restart finds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/ledger/sales_ledger.h"
#include "temp_dir.h"

using pdv::json;
using pdv::store::sales_ledger;

namespace {

constexpr std::int64_t now_ms = 1'000'000;

json reserve_of(std::vector<std::string> codes) {
  json units = json::array();
  for (const auto& code : codes)
    units.push_back({{"code", code},
                     {"itemKey", "product:501"},
                     {"name", "Água"},
                     {"value", 5},
                     {"state", "reserved"},
                     {"record", {{"codigo", code}}}});
  return {{"id", 7},
          {"eventId", 105},
          {"event", "Bar"},
          {"module", "product"},
          {"validUntil", now_ms + 60'000},
          {"units", units}};
}

json offline_sale(const std::string& key, std::vector<std::string> codes, std::int64_t time) {
  return {
      {"key", key},
      {"status", "paid"},
      {"time", time},
      {"total", 5.0 * static_cast<double>(codes.size())},
      {"paymentMethod", "Dinheiro"},
      {"codes", codes},
      {"request", {{"evento", {{"id", 105}}}, {"offline", {{"reserva", 7}, {"codigos", codes}}}}},
      {"offline", {{"reserveId", 7}, {"codes", codes}, {"soldAt", time}}}};
}

TEST(offline_ledger, a_sale_and_its_codes_land_together_and_wait_to_be_sent_after_a_restart) {
  temp_dir dir;
  {
    sales_ledger ledger(dir.path());
    ASSERT_TRUE(ledger.record_reserve("bar", reserve_of({"A", "B", "C", "D"})));
    auto sold =
        ledger.sell_offline("bar", 7, {"A", "B"}, offline_sale("k1", {"A", "B"}, 10), now_ms);
    ASSERT_TRUE(sold) << sold.error_text();
    EXPECT_EQ(sold.value()["offline"]["codes"], json({"A", "B"}));

    // The same codes again (another window), or an entry the ledger refuses: nothing taken.
    EXPECT_FALSE(
        ledger.sell_offline("bar", 7, {"B", "C"}, offline_sale("k2", {"B", "C"}, 20), now_ms));
    json bad = offline_sale("k3", {"C"}, 30);
    bad["pin"] = "1234";
    EXPECT_FALSE(ledger.sell_offline("bar", 7, {"C"}, bad, now_ms));
    EXPECT_TRUE(ledger.entry("bar", "k3").value().is_null());
  }

  sales_ledger reopened(dir.path());
  auto open = reopened.open_sales("bar");
  ASSERT_TRUE(open) << open.error_text();
  ASSERT_EQ(open.value().size(), 1u);
  EXPECT_EQ(open.value()[0]["key"], "k1");
  EXPECT_EQ(open.value()[0]["request"]["offline"]["codigos"], json({"A", "B"}));
  auto reserve = reopened.current_reserve("bar");
  ASSERT_TRUE(reserve);
  std::vector<std::string> states;
  for (const auto& unit : reserve.value()["units"]) states.push_back(unit["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"sold", "sold", "reserved", "reserved"}));

  // Printed, then sent (the order's id and the time it went): it waits no more.
  ASSERT_TRUE(
      reopened.record("bar", {{"key", "k1"}, {"printState", "printed"}, {"printedAt", 50}}));
  EXPECT_EQ(reopened.open_sales("bar").value().size(), 1u) << "still to send";
  ASSERT_TRUE(reopened.record(
      "bar",
      {{"key", "k1"},
       {"id", 91},
       {"request", nullptr},
       {"offline", {{"reserveId", 7}, {"codes", {"A", "B"}}, {"soldAt", 10}, {"sentAt", 99}}}}));
  EXPECT_TRUE(reopened.open_sales("bar").value().empty());
  // The closing gives the rest back.
  auto returned = reopened.reserve_returned("bar", 7, {"C", "D"});
  ASSERT_TRUE(returned);
  EXPECT_TRUE(reopened.current_reserve("bar").value().is_null());
}

}  // namespace
