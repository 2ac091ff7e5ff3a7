#include "bridge/print_ledger.h"

#include <glib.h>

#include <algorithm>

namespace pdv::bridge {

namespace {

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool answered_printed(std::string_view answer) {
  return answer == "OK" || answer.starts_with("OK\n");
}

}  // namespace

std::optional<ledger_reference> ledger_reference_of(const json& job) {
  if (!job.is_object() || !job.contains("ledger")) return std::nullopt;
  const json& reference = job["ledger"];
  if (!reference.is_object()) return std::nullopt;
  const json account = reference.value("account", json());
  const json key = reference.value("key", json());
  if (!account.is_string() || account.get<std::string>().empty()) return std::nullopt;
  if (!key.is_string() || key.get<std::string>().empty()) return std::nullopt;
  const json reprint = reference.value("reprint", json());
  return ledger_reference{account.get<std::string>(), key.get<std::string>(),
                          reprint.is_boolean() && reprint.get<bool>()};
}

print_ledger::print_ledger(store::sales_ledger& ledger, ledger_reference reference,
                           std::chrono::milliseconds interval)
    : m_ledger(ledger), m_reference(std::move(reference)), m_interval(interval) {}

print_ledger::~print_ledger() {
  m_writer.request_stop();
}

store::print_change print_ledger::change_of(json set) const {
  store::print_change change;
  change.account = m_reference.account;
  change.key = m_reference.key;
  change.set = std::move(set);
  return change;
}

void print_ledger::record(store::print_change change) {
  auto stored = m_ledger.record_print(change);
  std::lock_guard lock(m_mutex);
  if (stored) {
    m_failure.reset();
    return;
  }
  m_failure = stored.error_text();
  g_warning("the print of sale %s could not be recorded yet: %s", m_reference.key.c_str(),
            stored.error_text().c_str());
}

void print_ledger::sending(std::size_t total, std::size_t first) {
  {
    std::lock_guard lock(m_mutex);
    m_sending = true;
    m_total = total;
    // Pages before the first came out in an earlier attempt (the operator says so by starting
    // here): the counts start there.
    m_taken = m_written = m_printed = m_printed_written = first > 0 ? first - 1 : 0;
  }
  // A reprint carries "2ª VIA" on every page: however it ends, the first print stands.
  if (m_reference.reprint) return;
  record(change_of({{"printState", "printing"},
                    {"printStartedAt", now_ms()},
                    {"pagesTotal", total},
                    {"pagesTaken", m_taken},
                    {"pagesPrinted", m_printed}}));
  m_writer = std::jthread([this](std::stop_token stop) { write_page_counts(stop); });
}

void print_ledger::pages_taken(std::size_t taken) {
  std::lock_guard lock(m_mutex);
  if (taken <= m_taken) return;
  m_taken = taken;
  m_changed.notify_all();
}

void print_ledger::pages_printed(std::size_t printed) {
  std::lock_guard lock(m_mutex);
  if (printed <= m_printed) return;
  m_printed = printed;
  m_confirmed = true;
  m_changed.notify_all();
}

void print_ledger::failed(print::failure_cause cause) {
  std::lock_guard lock(m_mutex);
  m_confirmations_whole = cause == print::failure_cause::paper_ran_out;
}

void print_ledger::write_page_counts(std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  while (!stop.stop_requested()) {
    if (!m_changed.wait(lock, stop,
                        [this] { return m_taken > m_written || m_printed > m_printed_written; }))
      return;
    const std::size_t taken = m_taken;
    const std::size_t printed = m_printed;
    const bool printed_grew = printed > m_printed_written;
    lock.unlock();
    json set{{"pagesTaken", taken}};
    if (printed_grew) set["pagesPrinted"] = printed;
    record(change_of(std::move(set)));
    lock.lock();
    m_written = taken;
    m_printed_written = printed;
    // At most one write per interval; what comes meanwhile is written at its end.
    m_changed.wait_for(lock, stop, m_interval, [] { return false; });
  }
}

json print_ledger::finished(std::string answer) {
  if (m_writer.joinable()) {
    m_writer.request_stop();
    m_writer.join();
  }
  std::size_t total = 0;
  std::size_t taken = 0;
  std::size_t printed = 0;
  bool confirmed = false;
  bool confirmations_whole = false;
  bool sending = false;
  {
    std::lock_guard lock(m_mutex);
    total = m_total;
    taken = m_taken;
    printed = m_printed;
    confirmed = m_confirmed;
    confirmations_whole = m_confirmations_whole;
    sending = m_sending;
  }
  const auto at = now_ms();
  if (answered_printed(answer)) {
    if (m_reference.reprint) {
      // A whole reprint after a cut print leaves nothing missing.
      auto change = change_of({{"printState", "printed"}, {"printedAt", at}});
      change.set_if_unprinted = true;
      change.count_reprint = true;
      change.at = at;
      record(std::move(change));
    } else {
      json set{{"printState", "printed"}, {"printedAt", at}};
      if (total > 0) set["pagesTaken"] = set["pagesPrinted"] = total;
      record(change_of(std::move(set)));
    }
  } else if (sending && !m_reference.reprint) {
    // Nothing left for the printer: the row stays as the last attempt that sent pages left it.
    // A printer that confirmed pages and said it ran out of paper was still talking: it told all
    // it printed: the rest it took prints again. One whose connection ended under it may
    // have printed a page whose confirmation was lost, and one that confirmed none any page it
    // took: those pages stay in doubt, for the operator to judge.
    const bool all_told = confirmed && confirmations_whole;
    record(change_of({{"printState", "failed"},
                      {"pagesPrinted", printed},
                      {"pagesTaken", all_told ? printed : std::max(taken, printed)}}));
  }
  auto entry = m_ledger.entry(m_reference.account, m_reference.key);
  std::lock_guard lock(m_mutex);
  json failure = m_failure ? json(*m_failure) : json();
  if (!entry && failure.is_null()) failure = entry.error_text();
  return json{{"answer", std::move(answer)},
              {"entry", entry ? std::move(entry.value()) : json()},
              {"ledgerError", std::move(failure)}};
}

}  // namespace pdv::bridge
