// libFuzzer target over the whole print path: the `print` and `print_test` payload text through
// the job parser, renderers, raster, encoder and the bounded printer connection, into a local
// printer that answers status and process ID requests (answering_printer.h). Whatever printer
// address the input names, the job goes to that printer; connect() and name lookups outside
// loopback are refused outright. The first byte picks the command (bit 0), the printer's state
// (bits 1-3) and whether it confirms pages (bit 4 clear); the rest is the payload text.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "answering_printer.h"
#include "bridge/json_depth.h"
#include "print/print_service.h"

namespace {

bool is_loopback(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  return false;
}

}  // namespace

// Linked with --wrap for connect, getaddrinfo and getaddrinfo_a: nothing leaves this machine.
extern "C" int __real_connect(int, const sockaddr*, socklen_t);
extern "C" int __wrap_connect(int fd, const sockaddr* address, socklen_t length) {
  if (!is_loopback(address)) {
    errno = ENETUNREACH;
    return -1;
  }
  return __real_connect(fd, address, length);
}
extern "C" int __real_getaddrinfo(const char*, const char*, const addrinfo*, addrinfo**);
extern "C" int __wrap_getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                                  addrinfo** found) {
  addrinfo numeric = hints ? *hints : addrinfo{};
  numeric.ai_flags |= AI_NUMERICHOST;  // never a DNS query
  return __real_getaddrinfo(node, service, &numeric, found);
}

extern "C" int __wrap_getaddrinfo_a(int, gaicb**, int, sigevent*) {
  return EAI_NONAME;  // names are never looked up here
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Short bounds: a printer on loopback takes bytes at once, so only a fault waits for them.
  ::setenv("PDV_PRINTER_CONNECT_MS", "1000", 1);
  ::setenv("PDV_PRINTER_STALL_MS", "200", 1);
  ::setenv("PDV_PRINTER_CLOSE_WAIT_MS", "200", 1);
  // Its answers leave in one piece as they are owed: nothing to settle after a job.
  ::setenv("PDV_PRINTER_SETTLE_MS", "1", 1);
  fuzz::start_printers();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Kept for the whole run, as the application keeps its own: the silent printer is waited for
  // once, then remembered.
  static pdv::print::print_service service;
  const fuzz::printer_choice choice{static_cast<fuzz::printer_behaviour>((data[0] >> 1) & 7),
                                    (data[0] & 0x10) == 0};
  const std::string address = fuzz::choose_printer(choice);
  std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
  // Point a well-formed job at the printer; anything else goes in as it is.
  if (!pdv::json_nesting_exceeds(payload)) {
    auto document = nlohmann::json::parse(payload, nullptr, false);
    if (document.is_object() && document.contains("printer") && document["printer"].is_object()) {
      document["printer"]["connectionAddress"] = address;
      payload = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  if (data[0] & 1)
    (void)service.print_test(payload);
  else
    (void)service.print(payload);
  return 0;
}
