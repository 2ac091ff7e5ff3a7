// One ledger change with a month of sales in the ledger (30 days x 1,000 sales), against the same
// change made the former journal's way (the whole JSON document serialised and rewritten with
// fsync and rename), in one run. Also the day's and the open sales' queries, and opening the
// ledger. Prints figures only. With a fifth argument, the month's ledger file is also copied
// there, as it was before the changes (bench/invoke.sh starts `pdv invoke` on it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/ledger/ledger_file.h"
#include "store/ledger/ledger_rows.h"
#include "store/ledger/ledger_schema.h"
#include "store/ledger/sales_ledger.h"

using pdv::json;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr std::int64_t day_ms = 86'400'000;

// The record is built from i and time alone, so a sale can be found again by its number: key "k-7"
// and id 100007 for i = 7. Multiples of 3 pay by PIX, the others in cash. The ledger runs look a
// sale up by key, the journal runs by id, so both must keep following i.
json sale(int i, std::int64_t time) {
  const std::string key = "k-" + std::to_string(i);
  return {{"key", key},
          {"id", 100000 + i},
          {"numero", 500000 + i},
          {"pointOfSaleId", 2},
          {"pointOfSale", "Bilheteria 1"},
          {"eventId", 1},
          {"event", "Show de Verão"},
          {"module", "ticket"},
          {"time", time},
          {"total", 30},
          {"paymentMethod", i % 3 ? "Dinheiro" : "PIX"},
          {"paymentType", i % 3 ? "cash" : "pix"},
          {"status", "paid"},
          {"saleKey", "t:3x2"},
          {"printState", "printed"},
          {"printStartedAt", time + 1000},
          {"pagesTaken", 2},
          {"pagesTotal", 2},
          {"printedAt", time + 2000},
          {"reprints", 0},
          {"items", {{{"name", "Inteira"}, {"quantity", 2}, {"amount", 30}}}},
          {"codes", {key + "-1", key + "-2"}}};
}

struct figures {
  double median;
  double p95;
};

// Calls change(0) to change(count - 1) and times each call by itself. count must be at least 1,
// because the figures are read out of the list of times.
template <class Change>
figures time_changes(int count, Change change) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    const auto started = clock_type::now();
    change(i);
    // The clock is read before push_back runs, so growing the vector is not counted.
    ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - started).count());
  }
  std::sort(ms.begin(), ms.end());
  // Picked by position in the sorted times: 200 runs give the median at index 100 and the p95 at
  // index 190, 20 runs give 10 and 19.
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

double time_once(const auto& work) {
  const auto started = clock_type::now();
  work();
  return std::chrono::duration<double, std::milli>(clock_type::now() - started).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/pdv-ledger-bench";
  // All three counts must be 1 or more. atoi gives 0 for text that is not a number, per_day is a
  // divisor further down, and time_changes needs at least one run.
  const int days = argc > 2 ? std::atoi(argv[2]) : 30;
  const int per_day = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int changes = argc > 4 ? std::atoi(argv[4]) : 200;
  // The directory is emptied here and deleted at the end, so the first argument must name a
  // scratch directory.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "ledger");
  // Integer division drops the part of the day already gone, which leaves midnight UTC: 90,000,000
  // ms becomes 1 x 86,400,000.
  const std::int64_t today = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count() /
                             day_ms * day_ms;
  const int total = days * per_day;
  std::vector<json> sales;
  // i / per_day is the day and i % per_day the second within it. With the defaults, sale 0 falls
  // 29 days ago at 00:00:00 and sale 29,999 today at 00:16:39, so the last per_day sales are
  // today's.
  for (int i = 0; i < total; ++i)
    sales.push_back(sale(i, today - (days - 1 - i / per_day) * day_ms + (i % per_day) * 1000));

  {  // A month of sales, written in one transaction.
    auto opened = pdv::store::open_ledger_file(dir / "ledger" / pdv::store::ledger_file_name);
    if (!opened.db || !pdv::store::migrate_ledger_schema(*opened.db)) {
      std::fprintf(stderr, "cannot make the ledger: %s\n", opened.problem.c_str());
      return 1;
    }
    auto transaction = pdv::store::sqlite_transaction::begin(*opened.db);
    for (const auto& s : sales) pdv::store::write_entry_change(*opened.db, "caixa", s);
    if (!transaction || !transaction.value().commit()) return 1;
  }
  if (argc > 5)
    std::filesystem::copy_file(dir / "ledger" / pdv::store::ledger_file_name, argv[5],
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(dir / "empty");
  // The ledger is made and destroyed inside the timed call, so this figure includes closing it;
  // the one for the full ledger does not.
  const double open_empty = time_once([&] { pdv::store::sales_ledger empty(dir / "empty"); });
  // An optional lets the ledger be constructed inside the timed call, outlive it, and be closed by
  // hand before the directory goes.
  std::optional<pdv::store::sales_ledger> ledger_holder;
  const double open_full = time_once([&] { ledger_holder.emplace(dir / "ledger"); });
  auto& ledger = *ledger_holder;

  // The changes a sale makes: its registration, the order, "printing", pages, the outcome.
  const auto ledger_change = time_changes(changes, [&](int i) {
    // Walks back from the newest sale and stays within the last day: 29,999 for i = 0, 29,800 for
    // i = 199.
    const int at = total - 1 - (i % per_day);
    ledger.record("caixa", {{"key", "k-" + std::to_string(at)}, {"pagesTaken", i % 7}});
  });
  // Numbering goes on from total, so these keys are not in the ledger yet.
  const auto ledger_add =
      time_changes(changes, [&](int i) { ledger.record("caixa", sale(total + i, today + i)); });
  const auto day_query = time_changes(20, [&](int) { ledger.day("caixa", today, today + day_ms); });
  const auto open_query = time_changes(20, [&](int) { ledger.open_sales("caixa"); });

  // The former journal's way: the whole document kept parsed, changed, serialised and rewritten.
  json journal{{"account", "caixa"}, {"entries", json::array()}};
  // Each sale is copied because its members are renamed and dropped below; sales itself stays as
  // it was.
  for (auto s : sales) {
    s["idempotencyKey"] = s["key"];
    s.erase("key");
    s.erase("codes");
    journal["entries"].push_back(std::move(s));
  }
  const auto journal_file = dir / "journal.json";
  // Each run rewrites the whole file, so a tenth of the changes is enough, but no fewer than 10:
  // 200 gives 20, 50 gives 10.
  const int journal_changes = std::max(10, changes / 10);
  const auto journal_change = time_changes(journal_changes, [&](int i) {
    auto& entries = journal["entries"];
    // The same sale the ledger runs pick for this i, by id instead of key. The search starts at
    // the front, so it passes nearly the whole list, and that time counts too.
    const auto id = 100000 + total - 1 - (i % per_day);
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const json& e) { return e["id"] == id; });
    (*found)["pagesTaken"] = i % 7;
    pdv::store::write_file_atomically(journal_file, pdv::to_json_text(journal));
  });
  const auto journal_bytes = std::filesystem::file_size(journal_file);
  const auto ledger_bytes = std::filesystem::file_size(dir / "ledger" / "ledger.sqlite3");

  std::printf("== %d days x %d sales = %d sales\n", days, per_day, total);
  std::printf("ledger change (one member of one sale), %d changes: median %.3f ms, p95 %.3f ms\n",
              changes, ledger_change.median, ledger_change.p95);
  std::printf("ledger new sale, %d sales: median %.3f ms, p95 %.3f ms\n", changes,
              ledger_add.median, ledger_add.p95);
  std::printf("journal's way (whole file, %.1f MiB), %d changes: median %.2f ms, p95 %.2f ms\n",
              journal_bytes / 1048576.0, journal_changes, journal_change.median,
              journal_change.p95);
  std::printf("ratio journal/ledger (median): %.0fx\n",
              journal_change.median / ledger_change.median);
  std::printf("ledger_day (%d sales that day): median %.2f ms; ledger_open: median %.2f ms\n",
              per_day, day_query.median, open_query.median);
  std::printf("opening the ledger (%.1f MiB, quick_check included): %.1f ms; empty: %.1f ms\n",
              ledger_bytes / 1048576.0, open_full, open_empty);
  // Closes the ledger before its directory is deleted.
  ledger_holder.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
