/*
 * Finds the attached USB printers by reading sysfs and works out who each one is.
 * list_usb_printers walks the class directory, keeps the lpN entries, and passes each id text
 * through parse_ieee1284_id and then its model through catalogue_model_of. Nothing is cached, so
 * each call reads the directory afresh. Read problems are not reported: they show up as a shorter
 * list or as empty fields.
 */
#include "print/transport/usb_discovery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

namespace pdv::print {
namespace {

// The printer ids the catalogue knows, as the print job names them.
constexpr std::array<std::string_view, 15> catalogue_models = {
    "MP-4200", "MP-2800", "i7",      "i7 Plus",        "i8",           "i9",    "ix",    "Fitpos",
    "BK-T681", "TM_T20",  "TM-T20X", "Print ID Touch", "D-PRINT DUAL", "DR800", "TP-650"};

// An id longer than this is no printer's: the read stops there.
constexpr std::size_t max_id_length = 4096;

// Text that is all white space becomes empty. The casts are needed because isspace is undefined
// for negative char values.
std::string trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Letters (lower case) and digits only: "TM_T20", "TM-T20" and "tm t20" are alike.
std::string letters_and_digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// N of "lpN"; nothing for any other name.
std::optional<unsigned long> lp_number(const std::string& name) {
  // The length limit leaves at most six digits, so stoul cannot overflow: "lp12" gives 12, while
  // "lp" and "lp1a" give nothing.
  if (name.size() < 3 || name.size() > 8 || name.compare(0, 2, "lp") != 0) return std::nullopt;
  if (!std::all_of(name.begin() + 2, name.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  return std::stoul(name.substr(2));
}

// A file that cannot be opened gives an empty string, since gcount is then 0. A file shorter than
// the buffer sets the fail bit, but gcount still tells how much arrived.
std::string read_id_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(max_id_length, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

bool same_usb_printer(const usb_identity& wanted, const usb_identity& found) {
  // A wanted serial decides alone: the same maker and model with another serial, or none, is no
  // match. Without a serial a model is required, so a maker by itself matches nothing.
  if (!wanted.serial.empty()) return wanted.serial == found.serial;
  return !wanted.model.empty() && wanted.maker == found.maker && wanted.model == found.model;
}

usb_roots usb_roots::from_environment() {
  usb_roots roots;
  if (const char* sysfs = std::getenv("PDV_SYSFS_ROOT"); sysfs && *sysfs) roots.sysfs = sysfs;
  if (const char* dev = std::getenv("PDV_DEV_ROOT"); dev && *dev) roots.dev = dev;
  return roots;
}

usb_identity parse_ieee1284_id(std::string_view id) {
  usb_identity identity;
  while (!id.empty()) {
    const auto end = id.find(';');
    const std::string_view field = id.substr(0, end);
    // Step past the field before looking at it, or skipping one without a colon would loop
    // forever. A last field with no ';' after it is still read.
    id = end == std::string_view::npos ? std::string_view{} : id.substr(end + 1);
    const auto colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = upper(trimmed(field.substr(0, colon)));
    std::string value = trimmed(field.substr(colon + 1));
    if (key == "MFG" || key == "MANUFACTURER")
      identity.maker = std::move(value);
    else if (key == "MDL" || key == "MODEL")
      identity.model = std::move(value);
    else if (key == "SN" || key == "SERIALNUMBER" || key == "SERN")
      identity.serial = std::move(value);
  }
  return identity;
}

std::string catalogue_model_of(std::string_view reported_model) {
  const std::string reported = letters_and_digits(reported_model);
  if (reported.empty()) return {};
  std::string_view best;
  std::size_t best_length = 0;
  for (std::string_view candidate : catalogue_models) {
    const std::string known = letters_and_digits(candidate);
    if (known == reported) return std::string(candidate);
    // Keep the longest prefix, whatever the table order: "i7 Plus X" becomes "i7plusx", which
    // begins with both "i7" (2) and "i7plus" (6), so "i7 Plus" wins.
    if (reported.starts_with(known) && known.size() > best_length) {
      best = candidate;
      best_length = known.size();
    }
  }
  return std::string(best);
}

std::vector<usb_printer> list_usb_printers(const usb_roots& roots) {
  std::vector<std::pair<unsigned long, usb_printer>> found;
  std::error_code error;
  const auto class_dir = roots.sysfs / "class" / "usbmisc";
  // A missing class directory sets the error and gives an empty list; an error partway ends the
  // walk and keeps the printers found so far.
  for (std::filesystem::directory_iterator entry(class_dir, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const auto number = lp_number(name);
    if (!number) continue;
    usb_printer printer;
    printer.device = (roots.dev / "usb" / name).string();
    printer.identity = parse_ieee1284_id(read_id_file(entry->path() / "device" / "ieee1284_id"));
    printer.catalogue_model = catalogue_model_of(printer.identity.model);
    found.emplace_back(*number, std::move(printer));
  }
  // Directory order is unspecified, and sorting by name would put lp10 before lp2, so the number
  // is compared. find_usb_device relies on this order when it takes the first printer.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<usb_printer> printers;
  for (auto& [number, printer] : found) printers.push_back(std::move(printer));
  return printers;
}

}  // namespace pdv::print
