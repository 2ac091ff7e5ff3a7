// A sale's print, as its ledger row records it: "printing" before the first byte leaves, the
// pages the printer has taken and the pages known to be on paper while it prints, and the
// outcome. Written by the host itself, so a kill in the middle leaves the row saying how far the
// print got. Taken is not printed: a printer that loses its power loses the pages it took and
// had not printed yet, so after a cut only the pages known out count as printed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "bridge/json.h"
#include "print/print_error.h"
#include "store/ledger/sales_ledger.h"

namespace pdv::bridge {

// The sale a print job belongs to: the job's top-level
// "ledger": {"account": login, "key": the sale's idempotency key, "reprint": flag}.
struct ledger_reference {
  std::string account;
  std::string key;
  bool reprint = false;
};

// The job's ledger reference, when it has a usable one.
std::optional<ledger_reference> ledger_reference_of(const json& job);

// Records one print job in its sale's row. The print worker calls sending(), pages_taken() and
// pages_printed() from inside the print and finished() with the answer; the counts are written
// from a thread of its own, at most once per `interval`, so a long job never waits on the disk and
// the row lags the printer by one interval at most. A write the disk refuses is kept by the ledger
// and written once it can be (sales_ledger::record_print); the print goes on.
class print_ledger {
 public:
  print_ledger(store::sales_ledger& ledger, ledger_reference reference,
               std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  print_ledger(const print_ledger&) = delete;
  print_ledger& operator=(const print_ledger&) = delete;
  ~print_ledger();

  // The first byte of page `first` (1-based) of a job of `total` pages is about to leave.
  void sending(std::size_t total, std::size_t first);
  // The printer has taken `taken` pages of the whole job.
  void pages_taken(std::size_t taken);
  // `printed` pages of the whole job are known to be on paper (the printer confirmed them, or
  // the job ended well).
  void pages_printed(std::size_t printed);
  // The job failed for `cause`.
  void failed(print::failure_cause cause);
  // The job ended with the print command's answer ("OK", "OK\n<warning>" or an error text).
  // Answers {answer, entry, ledgerError}: the stored entry after the print (null when the sale
  // is not in the ledger) and the text of the write that failed (null when every one landed).
  json finished(std::string answer);

 private:
  void write_page_counts(std::stop_token stop);
  // Writes one change of the print; remembers its failure, forgets an earlier one on success.
  void record(store::print_change change);
  store::print_change change_of(json set) const;

  store::sales_ledger& m_ledger;
  ledger_reference m_reference;
  std::chrono::milliseconds m_interval;
  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  bool m_sending = false;
  std::size_t m_total = 0;
  std::size_t m_taken = 0;            // last count the printer reported
  std::size_t m_written = 0;          // last count written to the ledger
  std::size_t m_printed = 0;          // pages known out: the first page's predecessors, or
                                      // more as the printer confirms them
  std::size_t m_printed_written = 0;  // last count of those written to the ledger
  bool m_confirmed = false;           // the printer confirmed a page of this job
  // It ran out of paper, still talking: every confirmation came.
  bool m_confirmations_whole = false;
  std::optional<std::string> m_failure;  // the last write's failure, guarded by m_mutex
  std::jthread m_writer;
};

}  // namespace pdv::bridge
