#include "store/ledger/ledger_schema.h"

#include <array>
#include <string>

#include "store/ledger/offline_reserve_store.h"

namespace pdv::store {

namespace {

struct schema_step {
  int version;      // user_version once the step is done
  const char* sql;  // run inside the step's transaction
};

// One step per version, in order, never edited once released: a ledger written by an older
// terminal runs the steps it lacks. The next step goes at the end, with the next version.
constexpr std::array steps{
    schema_step{1, R"sql(
      -- One row per sale, known by its idempotency key. order_id is the order's id (as JSON text)
      -- while this sale holds it; another sale given the same id takes it (see docs/ledger.md).
      -- Plain members keep the type they were given (columns without affinity); documents are
      -- JSON text.
      CREATE TABLE sales (
        account TEXT NOT NULL,
        "key" TEXT NOT NULL,
        order_id TEXT,
        id, numero, pointOfSaleId,
        pointOfSale TEXT, eventId, event TEXT, module TEXT,
        time NUMERIC, total NUMERIC,
        paymentMethod TEXT, paymentType TEXT, status TEXT, refusal TEXT, saleKey TEXT,
        printState TEXT, printStartedAt NUMERIC, pagesTaken NUMERIC, pagesTotal NUMERIC,
        printedAt NUMERIC, reprints NUMERIC, lastReprintAt NUMERIC,
        request TEXT, items TEXT, codes TEXT, offline TEXT, refunds TEXT,
        PRIMARY KEY (account, "key")
      );
      CREATE UNIQUE INDEX sales_by_order_id ON sales (account, order_id)
        WHERE order_id IS NOT NULL;
      CREATE INDEX sales_by_time ON sales (account, time);
      CREATE INDEX sales_by_numero ON sales (account, numero);
      -- The codes a sale's tickets or vouchers carry, to find the sale from a scanned one.
      CREATE TABLE sale_codes (
        account TEXT NOT NULL,
        code TEXT NOT NULL,
        "key" TEXT NOT NULL,
        PRIMARY KEY (account, code)
      );
      CREATE INDEX sale_codes_by_key ON sale_codes (account, "key");
      -- Damage found and rebuilt (the ledger's or a former journal's), for ledger_status.
      -- account is '' when the damaged file did not say whose it was.
      CREATE TABLE recoveries (
        account TEXT NOT NULL,
        at INTEGER NOT NULL,
        rows INTEGER NOT NULL,
        kept_as TEXT NOT NULL
      );
      -- One row per account, rewritten by ledger_status to learn whether a write lands now.
      CREATE TABLE write_checks (
        account TEXT PRIMARY KEY,
        at INTEGER NOT NULL
      );
    )sql"},
    // The offline reserve: units of the service's own codes, sold while it cannot be reached.
    schema_step{2, offline_reserve_tables_sql},
    // Pages known to be on paper, beside the pages the printer took (which a power loss can
    // lose with its buffer).
    schema_step{3, "ALTER TABLE sales ADD COLUMN pagesPrinted NUMERIC;"},
};

result<int> user_version(sqlite_db& db) {
  auto text = db.text_of("PRAGMA user_version");
  if (!text) return fail(text.error_text());
  return std::stoi(text.value().empty() ? "0" : text.value());
}

}  // namespace

int ledger_schema_version() {
  return steps.back().version;
}

status migrate_ledger_schema(sqlite_db& db) {
  auto found = user_version(db);
  if (!found) return fail(found.error_text());
  if (found.value() > ledger_schema_version())
    return fail("the ledger was written by a newer terminal (schema " +
                std::to_string(found.value()) + ")");
  for (const auto& step : steps) {
    if (step.version <= found.value()) continue;
    auto transaction = sqlite_transaction::begin(db);
    if (!transaction) return fail(transaction.error_text());
    // Read again under the write lock: another process may have run the step meanwhile.
    auto now = user_version(db);
    if (!now) return fail(now.error_text());
    if (now.value() >= step.version) continue;
    if (auto done = db.exec(step.sql); !done) return done;
    if (auto set = db.exec("PRAGMA user_version = " + std::to_string(step.version)); !set)
      return set;
    if (auto committed = transaction.value().commit(); !committed) return committed;
  }
  return ok();
}

}  // namespace pdv::store
