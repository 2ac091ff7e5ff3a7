// The printers that answered no status request: later jobs to them do not wait again.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace pdv::print {

// Printer addresses, kept for the life of the owner (the application's print service).
// Safe to use from several threads.
class silent_printers {
 public:
  bool contains(const std::string& address) const {
    std::lock_guard lock(m_mutex);
    return m_addresses.contains(address);
  }
  void remember(const std::string& address) {
    std::lock_guard lock(m_mutex);
    m_addresses.insert(address);
  }
  // A printer that answered after all (a check from the settings screen) gives status again.
  void forget(const std::string& address) {
    std::lock_guard lock(m_mutex);
    m_addresses.erase(address);
  }

 private:
  mutable std::mutex m_mutex;
  std::set<std::string> m_addresses;
};

}  // namespace pdv::print
