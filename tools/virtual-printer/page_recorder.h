// Collects what one connection prints and writes each page (between cuts) to the output folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "escpos_stream_decoder.h"
#include "printer_condition.h"

namespace virtual_printer {

// The output folder: page-NNNN.png files and pages.jsonl, numbered across all connections, and
// drawer.log: one line per cash drawer pulse received, whether or not a page came out after it.
class page_sink {
 public:
  explicit page_sink(std::filesystem::path dir);
  bool ok() const { return m_log.good(); }
  // Next page number, from 1.
  int next_number() { return ++m_count; }
  const std::filesystem::path& dir() const { return m_dir; }
  void append_log_line(const std::string& line);
  void append_drawer_pulse(const std::string& command);

 private:
  std::filesystem::path m_dir;
  std::ofstream m_log;
  std::ofstream m_drawer_log;
  int m_count = 0;
};

class page_recorder {
 public:
  page_recorder(page_sink& sink, printer_condition& condition, int connection)
      : m_sink(sink), m_condition(condition), m_connection(connection) {}

  // Applies decoded items; a cut finishes the page.
  void apply(std::vector<decoded_item> items);
  // The connection ended: anything printed since the last cut becomes an uncut page.
  void finish();
  // The power went: what was printed of the page so far is lost with it.
  void lose_page() { clear(); }

 private:
  void write_page(bool cut);
  bool empty() const { return m_commands.empty() && m_text.empty() && m_problems.empty(); }

  void clear();

  page_sink& m_sink;
  printer_condition& m_condition;
  int m_connection;
  std::vector<raster_block> m_images;
  std::vector<std::string> m_commands;
  std::vector<std::string> m_problems;
  std::string m_text;
};

}  // namespace virtual_printer
