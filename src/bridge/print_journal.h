// A sale's print, as its journal entry records it: "printing" before the first byte leaves, the
// pages the printer has taken while it prints, and the outcome. Written by the host itself, so a
// kill in the middle leaves the entry saying how far the print got.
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
#include "store/sales_journal.h"

namespace pdv::bridge {

// The journal entry a print job belongs to: the job's top-level
// "journal": {"account": login, "id": order id, "reprint": flag}.
struct journal_reference {
  std::string account;
  json id;
  bool reprint = false;
};

// The job's journal reference, when it has a usable one.
std::optional<journal_reference> journal_reference_of(std::string_view job_text);

// Records one print job in its journal entry. The print worker calls sending() and
// pages_taken() from inside the print and finished() with the answer; the pages taken are
// written from a thread of its own, at most once per `interval`, so a long job never waits on
// the disk and the entry lags the printer by one interval at most. Journal failures are logged;
// the print goes on (the page asks journal_check afterwards).
class print_journal {
 public:
  print_journal(const store::sales_journals& journals, journal_reference reference,
                std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  print_journal(const print_journal&) = delete;
  print_journal& operator=(const print_journal&) = delete;
  ~print_journal();

  // The first byte of page `first` (1-based) of a job of `total` pages is about to leave.
  void sending(std::size_t total, std::size_t first);
  // The printer has taken `taken` pages of the whole job.
  void pages_taken(std::size_t taken);
  // The job ended with the print command's answer ("OK", "OK\n<warning>" or an error text).
  void finished(std::string_view answer);

 private:
  void write_pages_taken(std::stop_token stop);
  void record(const json& change);

  const store::sales_journals& m_journals;
  journal_reference m_reference;
  std::chrono::milliseconds m_interval;
  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  bool m_sending = false;
  std::size_t m_total = 0;
  std::size_t m_taken = 0;    // last count the printer reported
  std::size_t m_written = 0;  // last count written to the journal
  std::jthread m_writer;
};

}  // namespace pdv::bridge
