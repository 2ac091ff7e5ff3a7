// USB printers through their device file: discovery over a fake sysfs tree, the device found
// again by identity, the same bytes as a network printer, each failure the operator reads, and
// the cash drawer's pulse.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/answer_text.h"
#include "print/cash_drawer.h"
#include "print/print_service.h"
#include "print/transport/printer_connection.h"
#include "print/transport/usb_device.h"
#include "print/transport/usb_discovery.h"
#include "print/transport/usb_printer_connection.h"
#include "pty_printer.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

using bytes = std::vector<std::uint8_t>;

const bytes drawer_pulse_bytes = {0x1B, 0x70, 0x00, 0x19, 0xFA};

bytes concat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A sysfs tree and a /dev tree under one scratch directory, named for the environment.
struct fake_roots {
  scratch_dir dir;
  usb_roots roots{dir.path() / "sys", dir.path() / "dev"};

  // An lpN entry with this IEEE 1284 id (none: no id file).
  void add_printer(const std::string& name, std::optional<std::string> id) const {
    const auto device_dir = roots.sysfs / "class" / "usbmisc" / name / "device";
    std::filesystem::create_directories(device_dir);
    if (id) std::ofstream(device_dir / "ieee1284_id") << *id;
  }
  std::string device(const std::string& name) const { return (roots.dev / "usb" / name).string(); }
};

// The roots of `fake` for the printing engine, for the object's lifetime.
struct roots_in_environment {
  explicit roots_in_environment(const fake_roots& fake)
      : sysfs("PDV_SYSFS_ROOT", fake.roots.sysfs.string()),
        dev("PDV_DEV_ROOT", fake.roots.dev.string()) {}
  scoped_env sysfs;
  scoped_env dev;
};

json usb_printer(const std::string& address, json identity = nullptr) {
  json printer = network_printer(address);
  printer["connectionType"] = 1;
  printer["connectionParams"] = 0;
  if (!identity.is_null()) printer["usbIdentity"] = std::move(identity);
  return printer;
}

std::string two_tickets(const json& printer) {
  return print_payload(printer, "printTicket",
                       ticket_order({complete_ticket("A1"), complete_ticket("A2")}));
}

TEST(usb_discovery, lists_each_lp_device_of_sysfs_with_its_identity_and_catalogue_model) {
  fake_roots fake;
  fake.add_printer("lp0", "MFG:Elgin;CMD:ESC/POS;MDL:i9;CLS:PRINTER;SN:X123;");
  fake.add_printer("lp1", "MANUFACTURER:EPSON;COMMAND SET:ESC/POS;MODEL:TM-T20II;");
  fake.add_printer("lp10", "MFG:Bematech;MDL:MP-4200 TH;SN: 99 ;");
  fake.add_printer("lp2", std::nullopt);
  fake.add_printer("hiddev0", "MFG:Logitech;MDL:Mouse;");

  const auto found = list_usb_printers(fake.roots);
  struct expected {
    std::string device, maker, model, serial, catalogue;
  };
  const std::vector<expected> wanted = {
      {fake.device("lp0"), "Elgin", "i9", "X123", "i9"},
      {fake.device("lp1"), "EPSON", "TM-T20II", "", "TM_T20"},
      {fake.device("lp2"), "", "", "", ""},
      {fake.device("lp10"), "Bematech", "MP-4200 TH", "99", "MP-4200"},
  };
  ASSERT_EQ(found.size(), wanted.size());
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    EXPECT_EQ(found[k].device, wanted[k].device);
    EXPECT_EQ(found[k].identity.maker, wanted[k].maker) << wanted[k].device;
    EXPECT_EQ(found[k].identity.model, wanted[k].model) << wanted[k].device;
    EXPECT_EQ(found[k].identity.serial, wanted[k].serial) << wanted[k].device;
    EXPECT_EQ(found[k].catalogue_model, wanted[k].catalogue) << wanted[k].device;
  }
  EXPECT_TRUE(list_usb_printers({fake.dir.path() / "nothing", fake.roots.dev}).empty());
}

TEST(usb_discovery, matches_reported_models_to_the_catalogue) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"i9", "i9"},
      {"TM-T20X", "TM-T20X"},
      {"TM T20X", "TM-T20X"},
      {"TM-T20", "TM_T20"},
      {"MP-4200 TH", "MP-4200"},
      {"I7PLUS", "i7 Plus"},
      {"i7", "i7"},
      {"DR800 L", "DR800"},
      {"LaserJet 1020", ""},
      {"", ""},
  };
  for (const auto& [reported, catalogue] : cases)
    EXPECT_EQ(catalogue_model_of(reported), catalogue) << reported;
}

TEST(usb_device, finds_the_printer_by_identity_and_accepts_only_usb_printer_paths) {
  fake_roots fake;
  const usb_identity elgin{"Elgin", "i9", "X123"};
  const usb_identity no_serial{"Elgin", "i9", ""};
  const usb_identity other{"Elgin", "i9", "Y999"};
  struct test_case {
    const char* name;
    std::string address;
    usb_identity identity;
    std::string answer;  // the device, or the failure's text
  };
  // Unplugged from lp0, the printer came back as lp1; an Epson sits on lp0 now.
  fake.add_printer("lp0", "MFG:EPSON;MDL:TM-T20X;SN:E1;");
  fake.add_printer("lp1", "MFG:Elgin;MDL:i9;SN:X123;");
  const std::vector<test_case> cases = {
      {"moved to another port", fake.device("lp0"), elgin, fake.device("lp1")},
      {"no serial: maker and model", fake.device("lp0"), no_serial, fake.device("lp1")},
      {"not attached: the stored device", fake.device("lp0"), other, fake.device("lp0")},
      {"USB: the first attached", "USB", {}, fake.device("lp0")},
      {"USB with identity", "USB", elgin, fake.device("lp1")},
      {"outside the device folder", "/etc/passwd", {}, not_usb_printer_text("/etc/passwd")},
      {"a path that climbs out",
       fake.device("lp0") + "/../../sda",
       {},
       not_usb_printer_text(fake.device("lp0") + "/../../sda")},
      {"not lpN", fake.device("lpx"), {}, not_usb_printer_text(fake.device("lpx"))},
      {"the real /dev", "/dev/usb/lp0", {}, not_usb_printer_text("/dev/usb/lp0")},
  };
  for (const auto& c : cases) {
    auto device = find_usb_device(c.address, c.identity, fake.roots);
    EXPECT_EQ(device ? *device : answer_text(device.error()), c.answer) << c.name;
  }
  fake_roots empty;
  auto none = find_usb_device("USB", {}, empty.roots);
  ASSERT_FALSE(none);
  EXPECT_EQ(answer_text(none.error()), no_usb_printer_text);
}

// The same job to a network printer and to a USB printer: byte for byte the same stream, for a
// printer that answers its status and for one that gives none (printed after one wait).
TEST(usb_printer, prints_the_same_bytes_as_a_network_printer) {
  const std::vector<std::pair<const char*, status_answer_fn>> printers = {
      {"answers status", answers_ready},
      {"gives no status", [](const status_request_seen&) { return std::optional<std::uint8_t>{}; }},
  };
  int host = 1;
  for (const auto& [name, answer] : printers) {
    private_tmpdir tmp;
    local_printer network("127.0.31." + std::to_string(host++), false, answer);
    ASSERT_EQ(print(two_tickets(network_printer(network.address()))), "OK") << name;
    const auto network_bytes = network.received();
    ASSERT_EQ(network_bytes.size(), 1u);

    fake_roots fake;
    roots_in_environment env(fake);
    pty_printer device(answer);
    device.link_as(fake.device("lp0"));
    ASSERT_EQ(print(two_tickets(usb_printer(fake.device("lp0")))), "OK") << name;
    const bytes usb_bytes = device.received();
    EXPECT_GT(usb_bytes.size(), 2u * 35 * 512) << name;
    EXPECT_TRUE(usb_bytes == network_bytes[0]) << name << ": the streams differ";
  }
}

// Everything that can stand between the terminal and a USB printer, as the operator reads it.
TEST(usb_printer, names_each_failure_and_the_device) {
  private_tmpdir tmp;
  fake_roots fake;
  roots_in_environment env(fake);
  const std::string lp0 = fake.device("lp0");

  // None attached.
  EXPECT_EQ(print(two_tickets(usb_printer("USB"))), no_usb_printer_text);
  // Configured, then unplugged: the device file is gone.
  EXPECT_EQ(print(two_tickets(usb_printer(lp0))), usb_gone_text(lp0));
  {
    pty_printer device;
    device.link_as(lp0);
    device.hang_up();
    EXPECT_EQ(print(two_tickets(usb_printer(lp0))), usb_gone_text(lp0)) << "a dangling link";
    std::filesystem::remove(lp0);
  }
  // Another program holds it.
  {
    pty_printer device;
    device.link_as(lp0);
    const int holder = ::open(device.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(print(two_tickets(usb_printer(lp0))), usb_busy_text(lp0));
    ::close(holder);
    EXPECT_TRUE(device.received().empty()) << "nothing was written";
    std::filesystem::remove(lp0);
  }
  // Something that is not a device under the printer's name.
  {
    std::filesystem::create_directories(fake.roots.dev / "usb");
    std::ofstream(fake.dir.path() / "file") << "x";
    std::filesystem::create_symlink(fake.dir.path() / "file", lp0);
    EXPECT_EQ(print(two_tickets(usb_printer(lp0))), not_usb_printer_text(lp0));
    std::filesystem::remove(lp0);
  }
  // Not a USB printer's path at all.
  EXPECT_EQ(print(two_tickets(usb_printer("/dev/null"))), not_usb_printer_text("/dev/null"));
}

// Opening a device the operator may not use, as an operator: a child process that gave up root.
TEST(usb_printer, names_a_device_the_operator_may_not_use) {
  pty_printer device;
  ASSERT_EQ(::chmod(device.device().c_str(), 0600), 0);
  int answer_pipe[2];
  ASSERT_EQ(::pipe(answer_pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    if (::geteuid() != 0) ::chmod(device.device().c_str(), 0);
    auto opened = usb_printer_connection::open(device.device(), {});
    const std::string text = opened ? "opened" : answer_text(opened.error());
    (void)!::write(answer_pipe[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(answer_pipe[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = ::read(answer_pipe[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, got);
  ::close(answer_pipe[0]);
  int child_status = 0;
  ::waitpid(child, &child_status, 0);
  EXPECT_EQ(text, usb_permission_text(device.device()));
}

// A printer that stops taking bytes (paper jam, cover open mid-job) is answered within the same
// bound as a stalled network printer.
TEST(usb_printer, a_device_that_stops_taking_bytes_is_answered_within_the_stall_bound) {
  private_tmpdir tmp;
  fake_roots fake;
  roots_in_environment env(fake);
  scoped_env stall("PDV_PRINTER_STALL_MS", "300");
  pty_printer device(answers_ready, /*reads=*/false);
  device.link_as(fake.device("lp0"));
  // More than the terminal's buffer holds.
  std::vector<json> tickets;
  for (int k = 0; k < 6; ++k) tickets.push_back(complete_ticket("S" + std::to_string(k)));
  EXPECT_EQ(
      print(print_payload(usb_printer(fake.device("lp0")), "printTicket", ticket_order(tickets))),
      stalled_text(std::chrono::milliseconds(300)));
}

// A device that always has bytes to read (a flooding printer, a wrong character device) is
// answered as a flooding network printer is, and a stop still ends the print at once.
TEST(usb_printer, a_device_that_never_stops_sending_is_answered_within_the_bound_and_stops) {
  private_tmpdir tmp;
  fake_roots fake;
  roots_in_environment env(fake);
  scoped_env stall("PDV_PRINTER_STALL_MS", "500");
  {
    // /dev/zero: a character device that takes every byte and always has more to read.
    std::filesystem::create_directories(fake.roots.dev / "usb");
    std::filesystem::create_symlink("/dev/zero", fake.device("lp0"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(print(two_tickets(usb_printer(fake.device("lp0")))), flooding_text);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    std::filesystem::remove(fake.device("lp0"));
  }
  // A stop (the terminal closing on SIGTERM) while the device floods: one that holds the job's
  // bytes, and /dev/zero, which takes them all at once while a confirming model waits for its
  // pages' confirmations among the zeros.
  scoped_env long_stall("PDV_PRINTER_STALL_MS", "60000");
  struct test_case {
    const char* name;
    const char* model;
    bool dev_zero;
  };
  for (const auto& [name, model, dev_zero] :
       {test_case{"holds the bytes", "i9", false},
        test_case{"/dev/zero, confirming", "TM-T20X", true}}) {
    SCOPED_TRACE(name);
    std::optional<pty_printer> device;
    if (dev_zero) {
      std::filesystem::create_symlink("/dev/zero", fake.device("lp0"));
    } else {
      device.emplace(answers_ready, /*reads=*/false, /*floods=*/true);
      device->link_as(fake.device("lp0"));
    }
    json printer = usb_printer(fake.device("lp0"));
    printer["model"] = model;
    std::stop_source stop;
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(print(two_tickets(printer), stop.get_token()), cancelled_text);
    closer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    std::filesystem::remove(fake.device("lp0"));
  }
}

// The drawer opens after the status requests and before the first page, only when asked.
TEST(cash_drawer, the_pulse_goes_before_the_first_page_of_a_job_that_asks_for_it) {
  private_tmpdir tmp;
  fake_roots fake;
  roots_in_environment env(fake);
  bytes plain, with_drawer;
  for (bool drawer : {false, true}) {
    pty_printer device;
    device.link_as(fake.device("lp0"));
    json printer = usb_printer(fake.device("lp0"));
    if (drawer) printer["openDrawer"] = true;
    ASSERT_EQ(print(two_tickets(printer)), "OK");
    (drawer ? with_drawer : plain) = job_stream(device.received());
    std::filesystem::remove(fake.device("lp0"));
  }
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(with_drawer == concat({drawer_pulse_bytes, plain}));
}

// open_drawer sends the pulse alone; paper out still opens the drawer, an offline printer says so.
TEST(cash_drawer, opens_alone_unless_the_printer_is_offline) {
  fake_roots fake;
  roots_in_environment env(fake);
  auto answering = [](std::uint8_t printer, std::uint8_t cause, std::uint8_t paper) {
    return [=](const status_request_seen& seen) -> std::optional<std::uint8_t> {
      return seen.n == 1 ? printer : seen.n == 2 ? cause : paper;
    };
  };
  struct test_case {
    const char* name;
    status_answer_fn answer;
    std::string answer_text;
    bool pulse;
  };
  const std::vector<test_case> cases = {
      {"ready", answers_ready, "OK", true},
      {"paper out", answering(0x1A, 0x32, 0x72), "OK", true},
      {"cover open", answering(0x1A, 0x16, 0x12), "OK", true},
      {"offline", answering(0x1A, 0x12, 0x12), "A impressora está com erro ou desligada.", false},
      {"no status", [](const status_request_seen&) { return std::optional<std::uint8_t>{}; }, "OK",
       true},
  };
  const std::string payload = json{{"printer", usb_printer(fake.device("lp0"))}}.dump();
  for (const auto& c : cases) {
    pty_printer device(c.answer);
    device.link_as(fake.device("lp0"));
    EXPECT_EQ(open_drawer(payload), c.answer_text) << c.name;
    const bytes got = device.received();
    const bool status_first =
        got.size() >= 3 && std::equal(got.begin(), got.begin() + 3, status_requests_before.begin());
    EXPECT_TRUE(status_first) << c.name << ": the status comes first";
    const bool pulsed = got.size() >= 5 && bytes(got.end() - 5, got.end()) == drawer_pulse_bytes;
    EXPECT_EQ(pulsed, c.pulse) << c.name;
    std::filesystem::remove(fake.device("lp0"));
  }
  // A network printer's drawer opens the same way.
  local_printer network("127.0.31.9");
  EXPECT_EQ(open_drawer(json{{"printer", network_printer(network.address())}}.dump()), "OK");
  EXPECT_TRUE(network.received().at(0) == concat({status_requests_before, drawer_pulse_bytes}));
}

}  // namespace
}  // namespace pdv::print::testing
