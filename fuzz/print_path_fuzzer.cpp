// libFuzzer target over the whole print path: the `print` and `print_test` payload text through
// the job parser, renderers, raster, encoder and the bounded printer connection, into a local
// listener that reads like a printer. Whatever printer address the input names, the job goes to
// the listener on 127.0.27.1; connect() and name lookups outside loopback are refused outright.
// The first byte picks the command; the rest is the payload text.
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
#include <thread>

#include <nlohmann/json.hpp>

#include "bridge/json_depth.h"
#include "print/print_service.h"

namespace {

constexpr const char* listener_address = "127.0.27.1";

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

// A printer that reads every connection to its end and then closes it.
void serve_printer(int listener) {
  for (;;) {
    int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    char sink[65536];
    while (::recv(fd, sink, sizeof sink, 0) > 0) {
    }
    ::close(fd);
  }
}

void start_printer() {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(9100);
  ::inet_pton(AF_INET, listener_address, &sa.sin_addr);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(listener, 16) != 0) {
    std::perror("print_path_fuzzer: listen on 127.0.27.1:9100");
    std::abort();
  }
  std::thread(serve_printer, listener).detach();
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
  // Short bounds: a run must never wait seconds on the listener.
  ::setenv("PDV_PRINTER_CONNECT_MS", "1000", 1);
  ::setenv("PDV_PRINTER_STALL_MS", "1000", 1);
  ::setenv("PDV_PRINTER_CLOSE_WAIT_MS", "200", 1);
  start_printer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
  // Point a well-formed job at the listener; anything else goes in as it is.
  if (!pdv::json_nesting_exceeds(payload)) {
    auto document = nlohmann::json::parse(payload, nullptr, false);
    if (document.is_object() && document.contains("printer") && document["printer"].is_object()) {
      document["printer"]["connectionAddress"] = listener_address;
      payload = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  if (data[0] & 1)
    (void)pdv::print::print_test(payload);
  else
    (void)pdv::print::print(payload);
  return 0;
}
