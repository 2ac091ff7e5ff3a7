/*
 * Follows one print job and writes its state to the sale's journal entry. sending() records the
 * start and launches a writer thread, pages_taken() only updates a count and wakes that thread,
 * and finished() stops it before recording the outcome. The mutex guards the counts both threads
 * share and is released during journal writes. A reprint starts no writer and is recorded only
 * when it succeeds.
 */
#include "bridge/print_journal.h"

#include <glib.h>

#include "bridge/json_depth.h"

namespace pdv::bridge {

namespace {

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The newline matters: "OK\nlow paper" is a success, but "OKAY" is not.
bool printed(std::string_view answer) {
  return answer == "OK" || answer.starts_with("OK\n");
}

}  // namespace

std::optional<journal_reference> journal_reference_of(std::string_view job_text) {
  if (json_nesting_exceeds(job_text)) return std::nullopt;
  const json job = json::parse(job_text, nullptr, false);
  if (!job.is_object() || !job.contains("journal")) return std::nullopt;
  const json& reference = job["journal"];
  if (!reference.is_object()) return std::nullopt;
  const json account = reference.value("account", json());
  const json id = reference.value("id", json());
  if (!account.is_string() || account.get<std::string>().empty()) return std::nullopt;
  if (!id.is_number() && !id.is_string()) return std::nullopt;
  // Only a JSON true marks a reprint; 1 or "true" does not.
  const json reprint = reference.value("reprint", json());
  return journal_reference{account.get<std::string>(), id,
                           reprint.is_boolean() && reprint.get<bool>()};
}

print_journal::print_journal(const store::sales_journals& journals, journal_reference reference,
                             std::chrono::milliseconds interval)
    : m_journals(journals), m_reference(std::move(reference)), m_interval(interval) {}

// m_writer is declared last and so destroyed first: its join ends the thread while the mutex and
// the counts still exist.
print_journal::~print_journal() {
  m_writer.request_stop();
}

void print_journal::record(const json& change) {
  json entry = change;
  entry["id"] = m_reference.id;
  if (auto stored = m_journals.update_or_hold(m_reference.account, entry); !stored)
    g_warning("the print of sale %s could not be journalled yet (kept for the next write): %s",
              to_json_text(m_reference.id).c_str(), stored.error_text().c_str());
}

void print_journal::sending(std::size_t total, std::size_t first) {
  {
    // With first = 5 both counts start at 4, so the writer's first write waits for a report of 5.
    // The test for zero keeps the unsigned subtraction from wrapping.
    std::lock_guard lock(m_mutex);
    m_sending = true;
    m_total = total;
    // Pages before the first were taken by an earlier attempt: the count starts there.
    m_taken = m_written = first > 0 ? first - 1 : 0;
  }
  // A reprint carries "2ª VIA" on every page: however it ends, the first print stands.
  if (m_reference.reprint) return;
  json change{{"printState", "printing"}, {"printStartedAt", now_ms()}, {"pagesTotal", total}};
  // Written before the thread starts, so its page counts cannot reach the journal ahead of the
  // "printing" state.
  record(change);
  m_writer = std::jthread([this](std::stop_token stop) { write_pages_taken(stop); });
}

void print_journal::pages_taken(std::size_t taken) {
  std::lock_guard lock(m_mutex);
  // Repeated or lower reports are dropped: after 5, a 3 changes nothing.
  if (taken <= m_taken) return;
  m_taken = taken;
  m_changed.notify_all();
}

void print_journal::write_pages_taken(std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  while (!stop.stop_requested()) {
    if (!m_changed.wait(lock, stop, [this] { return m_taken > m_written; })) return;
    const std::size_t taken = m_taken;
    // Unlocked during the write, so pages_taken() does not wait on the disk.
    lock.unlock();
    record(json{{"pagesTaken", taken}});
    lock.lock();
    m_written = taken;
    // At most one write per interval; what comes meanwhile is written at its end.
    m_changed.wait_for(lock, stop, m_interval, [] { return false; });
  }
}

void print_journal::finished(std::string_view answer) {
  // Joined first, so a late page count cannot overwrite the one recorded with the outcome.
  if (m_writer.joinable()) {
    m_writer.request_stop();
    m_writer.join();
  }
  std::size_t total = 0;
  std::size_t taken = 0;
  bool sending = false;
  {
    std::lock_guard lock(m_mutex);
    total = m_total;
    taken = m_taken;
    sending = m_sending;
  }
  const auto at = now_ms();
  if (printed(answer)) {
    if (m_reference.reprint) {
      if (auto counted = m_journals.count_reprint(m_reference.account, m_reference.id, at);
          !counted)
        g_warning("the reprint of sale %s could not be journalled: %s",
                  to_json_text(m_reference.id).c_str(), counted.error_text().c_str());
      // A whole reprint after a cut print leaves nothing missing.
      m_journals.update_or_hold(
          m_reference.account,
          json{{"id", m_reference.id}, {"printState", "printed"}, {"printedAt", at}},
          [](const json& entry) { return !entry.value("printedAt", json()).is_number(); });
      return;
    }
    json change{{"printState", "printed"}, {"printedAt", at}};
    // Success means the whole job, even when the last reported count was lower; total stays zero
    // if sending() never ran.
    if (total > 0) change["pagesTaken"] = total;
    record(change);
    return;
  }
  // Nothing left for the printer: the entry stays as the last attempt that sent pages left it.
  if (!sending || m_reference.reprint) return;
  json change{{"printState", "failed"}};
  // The count includes pages from earlier attempts: a job resumed at page 5 that fails at once
  // records 4.
  if (taken > 0) change["pagesTaken"] = taken;
  record(change);
}

}  // namespace pdv::bridge
