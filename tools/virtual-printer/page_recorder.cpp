/*
 * Gathers the decoded items of one connection into a page and writes it as a PNG plus one JSON
 * line. apply() files items by type until a cut calls write_page(true); finish() writes what
 * remains as an uncut page. Both ways end in clear(), so the next page starts empty. The sink is
 * shared by the recorders, which gives their pages one common numbering, and the shared condition
 * decides whether a cut page gets paper.
 */
#include "page_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "print/draw/png_io.h"

namespace virtual_printer {
namespace {

// Stacks the pictures top to bottom on white, one byte per dot (0 = printed).
std::vector<std::uint8_t> stack_images(const std::vector<raster_block>& images, int& width,
                                       int& height) {
  width = 0;
  height = 0;
  for (const auto& image : images) {
    // The widest picture sets the width and narrower ones stay at the left edge: 72 bytes x 300
    // rows over 48 x 100 gives 576 x 400 dots.
    width = std::max(width, image.bytes_per_row * 8);
    height += image.rows;
  }
  if (width == 0 || height == 0) {
    width = height = 1;  // a page with text only still gets a (blank) picture
    return {255};
  }
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height, 255);
  int top = 0;
  for (const auto& image : images) {
    for (int row = 0; row < image.rows; ++row)
      for (int col = 0; col < image.bytes_per_row * 8; ++col)
        if (image.bits[row * image.bytes_per_row + col / 8] & (0x80 >> (col % 8)))
          grey[static_cast<std::size_t>(top + row) * width + col] = 0;
    top += image.rows;
  }
  return grey;
}

}  // namespace

// Both logs are opened from m_dir, not from the moved-out parameter, so m_dir must stay declared
// before them. Appending keeps the lines already in the files.
page_sink::page_sink(std::filesystem::path dir)
    : m_dir(std::move(dir)),
      m_log(m_dir / "pages.jsonl", std::ios::app),
      m_drawer_log(m_dir / "drawer.log", std::ios::app) {}

void page_sink::append_drawer_pulse(const std::string& command) {
  m_drawer_log << command << '\n';
  m_drawer_log.flush();
}

// Flushed per line so that someone following the file sees each page as soon as it is logged.
void page_sink::append_log_line(const std::string& line) {
  m_log << line << '\n';
  m_log.flush();
}

void page_recorder::apply(std::vector<decoded_item> items) {
  for (auto& item : items) {
    if (auto* command = std::get_if<decoded_command>(&item)) {
      m_commands.push_back(command->name);
      // Told at once: a page lost for want of paper takes its commands with it.
      if (command->name.rfind("ESC p ", 0) == 0) m_sink.append_drawer_pulse(command->name);
      // The name was stored first, so the cut is listed with the page it ends; later items in the
      // same batch belong to the next page.
      if (command->is_cut) write_page(true);
    } else if (auto* image = std::get_if<raster_block>(&item)) {
      m_images.push_back(std::move(*image));
    } else if (auto* text = std::get_if<decoded_text>(&item)) {
      m_text += text->bytes;
    } else if (std::holds_alternative<process_id_request>(item)) {
      // Answered by the connection (it writes the response); nothing to print.
    } else if (auto* problem = std::get_if<decode_problem>(&item)) {
      std::cerr << "connection " << m_connection << ": " << problem->message << std::endl;
      m_problems.push_back(problem->message);
    }
  }
}

void page_recorder::finish() {
  // empty() need not look at the pictures, because the decoder puts a "GS v 0" command before each
  // one. A connection that sent only status requests leaves no page.
  if (!empty()) write_page(false);
}

void page_recorder::clear() {
  m_images.clear();
  m_commands.clear();
  m_problems.clear();
  m_text.clear();
}

void page_recorder::write_page(bool cut) {
  // Only a cut asks for paper; an uncut page is written regardless. A lost page takes no number
  // and gets no log line.
  if (cut && !m_condition.take_page()) {
    std::cout << "page lost: out of paper" << std::endl;
    clear();
    return;
  }
  if (m_condition.page_ms() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(m_condition.page_ms()));
  // When the page was complete at the printer, before its picture is encoded (epoch ms).
  const auto done_at = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  int number = m_sink.next_number();
  char name[32];
  std::snprintf(name, sizeof name, "page-%04d.png", number);
  int width = 0, height = 0;
  auto grey = stack_images(m_images, width, height);
  auto png = pdv::print::encode_png_grey(grey.data(), width, height);
  // Written under a temporary name and renamed, so a reader never sees half a file.
  std::filesystem::path final_path = m_sink.dir() / name;
  std::filesystem::path partial = final_path;
  partial += ".part";
  if (png) {
    // The stream is a temporary, closed at the end of this statement, so the data is written out
    // before the rename.
    std::ofstream(partial, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
    std::error_code ignored;
    std::filesystem::rename(partial, final_path, ignored);
  } else {
    // Added before the JSON line is built, so the failure shows up in this page's own record.
    m_problems.push_back("could not write the page picture: " + png.error().message);
  }

  nlohmann::json line = {{"page", number},       {"connection", m_connection},
                         {"file", name},         {"width", width},
                         {"height", height},     {"images", m_images.size()},
                         {"cut", cut},           {"commands", m_commands},
                         {"text", m_text},       {"problems", m_problems},
                         {"done_at_ms", done_at}};
  // Without the replace handler, dump() would throw on text that is not valid UTF-8. Indent -1
  // keeps the record on one line, with line feeds in the text escaped.
  m_sink.append_log_line(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  std::cout << "page " << number << ": " << width << "x" << height << ", " << m_images.size()
            << " image(s), text "
            << nlohmann::json(m_text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << (cut ? "" : ", not cut") << " -> " << final_path.string() << std::endl;
  clear();
}

}  // namespace virtual_printer
