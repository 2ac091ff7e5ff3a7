// The support log (rotation, one line an entry, no bearer tokens), the page's entries through
// the real dispatch, the print line, and the support archive read back with libarchive.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "app/host.h"
#include "support/diagnostics_archive.h"
#include "support/print_log.h"
#include "support/support_log.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// Exercises the support log, the one-line summary of a print and the diagnostics archive, mostly
// by writing real files to a temporary folder and reading them back. Archives are unpacked into a
// map from entry path to bytes, which stays empty when the file cannot be opened, so a test can
// look entries up by name. The main archive test gathers log files, filtered settings, versions
// and printers, writes them out, and searches the unpacked bytes for values that must not be
// there.
std::map<std::string, std::string> read_archive(const std::filesystem::path& file) {
  std::map<std::string, std::string> entries;
  archive* in = archive_read_new();
  archive_read_support_filter_gzip(in);
  archive_read_support_format_tar(in);
  if (archive_read_open_filename(in, file.c_str(), 4096) != ARCHIVE_OK) {
    archive_read_free(in);
    return entries;
  }
  archive_entry* entry = nullptr;
  while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
    // The header gives the entry's size, so the buffer can take the whole content at once.
    std::string bytes(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
    archive_read_data(in, bytes.data(), bytes.size());
    // Name and bytes are copied because libarchive reuses the entry for the next header and
    // releases it with the reader.
    entries[archive_entry_pathname(entry)] = bytes;
  }
  archive_read_free(in);
  return entries;
}

}  // namespace

TEST(support_log, rotates_over_a_fixed_number_of_small_files) {
  temp_dir dir;
  // At most 200 bytes a file and three files, pdv.log included. The 40 lines take 790 bytes even
  // without their time stamps, more than the 600 the files may hold, so the oldest must go.
  pdv::support::support_log log(dir.path() / "logs", {200, 3});
  for (int i = 0; i < 40; ++i) log.info("test", "entry " + std::to_string(i));
  const auto files = log.files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].filename(), "pdv.log");
  EXPECT_EQ(files[2].filename(), "pdv.log.2");
  for (const auto& file : files) EXPECT_LE(std::filesystem::file_size(file), 200u);
  // The newest entry is last in pdv.log; the oldest ones are gone.
  EXPECT_NE(read_text(files[0]).find("INFO test: entry 39\n"), std::string::npos);
  EXPECT_EQ(read_text(files[2]).find("entry 0\n"), std::string::npos);
}

TEST(support_log, one_line_an_entry_and_no_bearer_tokens) {
  temp_dir dir;
  pdv::support::support_log log(dir.path());
  log.error("page", "GET /v2/pdv/events failed\nAuthorization: Bearer eyJhbGciOi.x.y");
  const auto text = read_text(dir.path() / "pdv.log");
  // The message has a line break of its own; a count of one means it became a space and only the
  // entry's end is left.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  EXPECT_NE(text.find(" ERROR page: GET /v2/pdv/events failed Authorization: Bearer ***"),
            std::string::npos);
  EXPECT_EQ(text.find("eyJ"), std::string::npos);

  // A huge entry is cut: the day's other lines stay in the files.
  log.error("page", std::string(100 * 1024, 'x'));
  // Text is the file before this entry, so the 100 KB message may add no more than
  // max_entry_bytes, plus 100 bytes for the time stamp, level and source.
  EXPECT_LT(std::filesystem::file_size(dir.path() / "pdv.log"),
            text.size() + pdv::support::max_entry_bytes + 100);
}

TEST(support_log, control_characters_are_written_out_never_raw) {
  // Some literals are split because a hex escape swallows every hex digit after it: "\x85b" would
  // be read as one value. The text with a NUL is given its length, since it would otherwise end at
  // that byte.
  const struct {
    const char* name;
    std::string text;
    std::string logged;
  } cases[] = {
      {"escape sequence", "\x1b[2J\x1b[31mfalha", "\\x1B[2J\\x1B[31mfalha"},
      {"NUL, bell, tab, DEL", std::string("a\0b\a\t\x7f", 6), "a\\x00b\\x07\\x09\\x7F"},
      {"line breaks", "a\r\nb", "a  b"},
      {"C1 next line and CSI", "a\xc2\x85" "b\xc2\x9b" "31m", "a\\u0085b\\u009B31m"},
      {"line and paragraph separators", "a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},
      {"bytes that are not UTF-8", "a\x9b" "31m\xff", "a\\x9B31m\\xFF"},
      {"accents and symbols stay", "Pagamento em cartão: R$ 10,00 \xe2\x80\x94 ok",
       "Pagamento em cartão: R$ 10,00 \xe2\x80\x94 ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdv::support::escape_controls(c.text), c.logged);
  }
  // In the file: one line, and no control byte but its end.
  temp_dir dir;
  pdv::support::support_log log(dir.path());
  // The text after the line break imitates a complete log line; it must stay inside the one real
  // entry.
  log.error("page", "x\n2026-12-15T17:00:00.000Z INFO start: forged\xe2\x80\xa8\x1b]0;t\x07");
  const auto text = read_text(dir.path() / "pdv.log");
  ASSERT_FALSE(text.empty());
  // The length is explicit because the list begins with a NUL, which would otherwise make it
  // empty.
  EXPECT_EQ(text.find_first_of(std::string("\0\x1b\x07\r", 4)), std::string::npos);
  // The first line break is also the last byte, so the file holds exactly one line.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  EXPECT_EQ(text.find("\xe2\x80\xa8"), std::string::npos);
}

TEST(support_log, the_pages_entries_arrive_through_write_log) {
  temp_dir dir;
  pdv::app::headless_windows windows;
  pdv::app::host host(dir.path() / "data", windows, dir.path() / "logs");
  // The page sends only a level and a message; the source "page" in the logged line is added on
  // the host's side.
  auto answer = pdv::app::call_and_wait(host.commands(), "write_log",
                                        {{"level", "error"}, {"message", "loadEvents.error: x"}});
  ASSERT_TRUE(answer) << answer.error_text();
  EXPECT_NE(read_text(dir.path() / "logs" / "pdv.log").find(" ERROR page: loadEvents.error: x"),
            std::string::npos);
  // Without a window there is no folder to pick: a rejection, not a silence.
  EXPECT_FALSE(pdv::app::call_and_wait(host.commands(), "export_diagnostics", json()));
}

TEST(support_log, a_print_is_told_by_printer_pages_time_and_answer_only) {
  const std::string job =
      R"({"printer":{"connectionType":3,"model":"i9","connectionAddress":"127.0.0.9",)"
      R"("connectionParams":9100,"paperWidth":80},)"
      R"("job":{"action":"printTicket","payload":{"comprador":{"documento":"12345678909"},)"
      R"("ticketList":[{},{},{}]}}})";
  const auto line = pdv::support::print_log_line(job, "OK", 412);
  // The 3 pages are the three ticketList elements and 80 mm is paperWidth, while the time and
  // answer are passed in. Matching the whole line shows that the buyer's document stays out of it.
  EXPECT_EQ(line, "printTicket to 127.0.0.9 (80 mm): 3 pages in 412 ms: OK");
  // A job that does not parse still gets a line, with its time and answer.
  EXPECT_EQ(pdv::support::print_log_line("{", "Erro", 1), "unreadable job in 1 ms: Erro");
}

TEST(support_log, the_archive_holds_logs_clean_settings_versions_and_printers) {
  temp_dir dir;
  pdv::support::support_log log(dir.path() / "logs");
  log.info("start", "started");
  const json settings = {
      {"@STORAGE_KEY_PRINTER_STATE",
       {{"printers", {{{"name", "Caixa 1"}, {"connectionAddress", "127.0.0.9"}}}}}},
      {"@STORAGE_KEY_USER_SESSION", {{"settings", {{"pin", "9f86d081884c7d65"}}}}},
      {"@STORAGE_KEY_USERNAME_LOGIN", "operador@example.com"},
  };
  pdv::support::diagnostics content{log.files(),
                                    pdv::support::settings_without_secrets(settings),
                                    {{"version", "0.0.1"}},
                                    pdv::support::printers_of(settings)};
  const auto file = dir.path() / pdv::support::archive_name(0);
  ASSERT_TRUE(pdv::support::write_diagnostics_archive(file, content));
  const auto entries = read_archive(file);
  // One log file, the settings, the versions and the printers.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_NE(entries.at("logs/pdv.log").find("INFO start: started"), std::string::npos);
  const auto kept = json::parse(entries.at("settings.json"));
  // The key stays and only its value is replaced, so a reader can tell that the setting existed.
  EXPECT_EQ(kept["@STORAGE_KEY_USER_SESSION"], "(omitido)");
  EXPECT_EQ(kept["@STORAGE_KEY_USERNAME_LOGIN"], "(omitido)");
  EXPECT_EQ(kept["@STORAGE_KEY_PRINTER_STATE"], settings["@STORAGE_KEY_PRINTER_STATE"]);
  EXPECT_EQ(json::parse(entries.at("printers.json")).at(0).at("name"), "Caixa 1");
  EXPECT_EQ(json::parse(entries.at("versions.json")).at("version"), "0.0.1");
  // Searches every entry, since a value filtered from the settings could still get in through
  // another one.
  for (const auto& [name, bytes] : entries) {
    EXPECT_EQ(bytes.find("9f86d081884c7d65"), std::string::npos) << name;
    EXPECT_EQ(bytes.find("operador@example.com"), std::string::npos) << name;
  }
  // An unwritable place leaves nothing behind and says so.
  EXPECT_FALSE(
      pdv::support::write_diagnostics_archive(dir.path() / "missing" / "x.tar.gz", content));
}

TEST(support_log, the_archive_never_writes_through_a_planted_link_and_is_the_operators_only) {
  temp_dir dir;
  const auto shared = dir.path() / "shared";
  std::filesystem::create_directories(shared);
  const auto victim = dir.path() / "operator-file.txt";
  // Its content is the probe: a write that followed any of the links below would change it.
  write_text(victim, "mine");
  const auto file = shared / pdv::support::archive_name(0);
  // Links planted where a writer might create its file first, and at the archive's own name.
  for (const auto& name : {file.string() + ".part", file.string() + ".tmp"})
    std::filesystem::create_symlink(victim, name);
  const auto planted = shared / "planted";
  std::filesystem::create_symlink(victim, planted);
  // Renaming moves the link itself, not its target, so the archive's final name is now a link to
  // the victim.
  std::filesystem::rename(planted, file);

  pdv::support::diagnostics content{{}, json::object(), {{"version", "0.0.1"}}, json::array()};
  ASSERT_TRUE(pdv::support::write_diagnostics_archive(file, content));
  EXPECT_EQ(read_text(victim), "mine");
  // The archive has to take the place of the link. This also ensures that the mode read below is
  // the archive's own, as stat follows links.
  ASSERT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(read_archive(file).count("versions.json"), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Only the archive and the two planted links are there: no temporary file left.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(shared)) ++entries;
  // The archive, ".part" and ".tmp"; "planted" went away when it was renamed.
  EXPECT_EQ(entries, 3u);
}
