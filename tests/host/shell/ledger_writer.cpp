// A child for the kill test: records `count` sales in the ledger of `data dir`, one change a
// sale, and says each key on its standard output once its change is committed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/ledger/sales_ledger.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ledger_writer DATA_DIR PREFIX COUNT\n");
    return 2;
  }
  pdv::store::sales_ledger ledger(argv[1]);
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    const std::string key = std::string(argv[2]) + "-" + std::to_string(i);
    const pdv::json sale{{"key", key},
                         {"id", key + "-order"},
                         {"status", "paid"},
                         {"time", 1767441600000 + i},
                         {"total", 10.5},
                         {"paymentMethod", "Dinheiro"},
                         {"codes", {key + "-a", key + "-b"}}};
    auto stored = ledger.record("caixa", sale);
    if (!stored) {
      std::fprintf(stderr, "%s\n", stored.error_text().c_str());
      return 1;
    }
    std::printf("%s\n", key.c_str());
    std::fflush(stdout);
  }
  return 0;
}
