// The bytes that reach the printer, compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "job_fixtures.h"
#include "local_printer.h"
#include "print/draw/page_file.h"
#include "print/draw/png_io.h"
#include "print/draw/raster.h"
#include "print/escpos/escpos_encoder.h"
#include "print/layout/test_image.h"
#include "print/layout/ticket_layout.h"
#include "print/print_service.h"
#include "test_support.h"

namespace pdv::print::testing {
namespace {

using bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, so an expected stream can be written as its commands.
bytes concat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The expected stream is three times header and raster, with the inner cut after pages 0 and 1 and
// the final cut after page 2. The test walks it with one offset, `at`, moved on by the size of the
// part just checked.
TEST(escpos_stream, three_tickets_go_in_one_connection_with_cuts_between_pages) {
  private_tmpdir tmp;
  local_printer printer("127.0.21.1");
  std::vector<json> tickets = {complete_ticket("A1"), complete_ticket("A2"), complete_ticket("A3")};
  ASSERT_EQ(print(print_payload(network_printer(printer.address()), "printTicket",
                                ticket_order(tickets))),
            "OK");

  auto connections = printer.received();
  // A single connection shows that the pages were sent together and not one connection per page.
  ASSERT_EQ(connections.size(), 1u);
  const bytes stream = job_stream(connections[0]);
  // A complete wide ticket (945 x 1762) fits 512 rows as 274 dots: 35 bytes a row.
  const bytes image_header = {0x1B, 0x61, 0x01, 0x18, 0x1D, 0x76, 0x30, 0x00, 35, 0, 0x00, 0x02};
  // 274 dots need 34.25 bytes, rounded up to 35, so a raster has 35 * 512 = 17920 bytes. The last
  // four header bytes give the same sizes, low byte first: 35, 0 and 0x00, 0x02 for 512.
  const std::size_t raster_size = 35 * 512;
  // After an inner cut the paper is fed one line (ESC d 1) before the next page; the last cut has
  // no feed behind it.
  const bytes inner_cut = {0x1D, 0x56, 0x41, 0x01, 0x1B, 0x64, 0x01};
  const bytes final_cut = {0x1D, 0x56, 0x41, 0x00};
  // 3 * (12 + 17920) + 2 * 7 + 4 = 53814 bytes. This has to be an ASSERT, because the slices below
  // would run past the end of a shorter stream.
  ASSERT_EQ(stream.size(),
            3 * (image_header.size() + raster_size) + 2 * inner_cut.size() + final_cut.size());
  std::size_t at = 0;
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(bytes(stream.begin() + at, stream.begin() + at + image_header.size()), image_header)
        << "page " << page;
    at += image_header.size();
    // The dots are not compared, just required not to be all zero: a set bit is a printed dot, so
    // a raster of zeros would be a blank page.
    bytes raster(stream.begin() + at, stream.begin() + at + raster_size);
    EXPECT_NE(std::count(raster.begin(), raster.end(), 0), static_cast<long>(raster_size))
        << "page " << page << " has ink";
    at += raster_size;
    const bytes& cut = page < 2 ? inner_cut : final_cut;
    EXPECT_EQ(bytes(stream.begin() + at, stream.begin() + at + cut.size()), cut) << "page " << page;
    at += cut.size();
  }
  EXPECT_TRUE(tmp.dir().entries().empty()) << "page files are deleted once sent";
}

// The answer is still "OK" and the connection is still made. The received bytes are looked at
// directly and not through job_stream, so not one byte may arrive.
TEST(escpos_stream, unknown_action_connects_and_sends_nothing) {
  local_printer printer("127.0.21.2");
  json descriptor = network_printer(printer.address());
  descriptor["connectionParams"] = 0;  // the port stays 9100 whatever this says
  EXPECT_EQ(print(print_payload(descriptor, "printSomethingElse", ticket_order({}))), "OK");
  auto connections = printer.received();
  ASSERT_EQ(connections.size(), 1u);
  EXPECT_TRUE(connections[0].empty());
}

// A 10 x 2 picture exercising the grey formula, the threshold at 128 and alpha over white.
bytes threshold_probe_png() {
  // Four single bytes without padding, in the order the encoder reads them, which is what makes
  // the cast of the vector's data below valid.
  struct rgba {
    std::uint8_t r, g, b, a;
  };
  const rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
  // The first ten pixels are row 0 and give 1010 0110 11: grey 128 prints and 129 does not,
  // transparent black counts as white, black at half alpha lands just under the threshold and
  // prints, red and blue are dark enough, green is not. Row 1 is white but for its last pixel,
  // which shows that the tenth dot lands in the second byte.
  std::vector<rgba> pixels = {black,
                              white,
                              {128, 128, 128, 255},
                              {129, 129, 129, 255},
                              {0, 0, 0, 0},
                              {0, 0, 0, 128},
                              {255, 0, 0, 255},
                              {0, 255, 0, 255},
                              {0, 0, 255, 255},
                              black,
                              white,
                              white,
                              white,
                              white,
                              white,
                              white,
                              white,
                              white,
                              white,
                              black};
  auto png = encode_png_rgba(reinterpret_cast<const std::uint8_t*>(pixels.data()), 10, 2);
  return *png;
}

// GS v 0 of the picture built into the program.
bytes built_in_picture_raster() {
  // The expected bytes come from the program's own encoder, so the built-in case checks which
  // picture is chosen and what surrounds it. The dots themselves are pinned by the hand-written
  // bytes of the other case.
  auto image = decode_png(test_image_png().data(), test_image_png().size());
  EXPECT_TRUE(image.ok());
  escpos_encoder encoder;
  encoder.raster(rasterise(*image));
  return encoder.bytes();
}

TEST(escpos_stream, test_page_picture_from_the_working_directory_else_built_in) {
  // The text travels as UTF-8, so ç is two bytes. Alignment goes back to left before it, and three
  // feeds of one line come before the cut.
  const bytes text_part = concat({{0x1B, 0x61, 0x00},
                                  {'T', 'e', 's', 't', 'e', ' ', 0xC3, 0xA7},
                                  {0x1B, 0x64, 0x01, 0x1B, 0x64, 0x01, 0x1B, 0x64, 0x01},
                                  {0x1D, 0x56, 0x41, 0x00}});
  // dots: 1010 0110 11.. .... / 0000 0000 01.. ....
  const bytes probe_raster = {0x1D, 0x76, 0x30, 0x00, 2, 0, 2, 0, 0xA6, 0xC0, 0x00, 0x40};
  struct test_case {
    const char* name;
    bool with_picture;
    bytes expected;
  };
  // The probe is not enlarged: its header says 2 bytes a row, 10 dots rounded up to 16, and 2
  // rows.
  const test_case cases[] = {
      // Started from a menu entry, the working directory is elsewhere: the copy built in prints.
      {"built-in picture", false,
       concat({{0x1B, 0x61, 0x01, 0x18}, built_in_picture_raster(), text_part})},
      {"picture", true, concat({{0x1B, 0x61, 0x01, 0x18}, probe_raster, text_part})},
  };
  for (const auto& c : cases) {
    // Directory and printer live for one round. The printer has to be gone before the next round
    // listens on the same address.
    scratch_dir cwd;
    if (c.with_picture)
      write_file(cwd.path() / "src/assets/images/check.png", threshold_probe_png());
    // The directory must be entered before printing, as the picture is looked up relative to it.
    // Declared after `cwd`, this object is also destroyed before it.
    working_directory in(cwd.path());
    local_printer printer("127.0.21.3");
    json descriptor = network_printer(printer.address());
    descriptor.erase("paperWidth");  // the test page does not need it
    ASSERT_EQ(print_test(test_payload(descriptor, "Teste ç")), "OK") << c.name;
    auto connections = printer.received();
    ASSERT_EQ(connections.size(), 1u) << c.name;
    EXPECT_EQ(job_stream(connections[0]), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace pdv::print::testing

namespace pdv::print::testing {
namespace {

// Small jobs keep their page files uncompressed, large ones compress them: the pixels read back,
// and so the bytes printed, are the same either way.
TEST(escpos_stream, page_files_of_small_and_large_jobs_read_back_alike) {
  private_tmpdir tmp;
  // One ticket against forty of the same ticket. The round brackets of the vector matter: in
  // braces, 40 would become an element and not a count.
  auto small = render_tickets(ticket_order({complete_ticket()}).dump(), 80);
  auto large = render_tickets(ticket_order(std::vector<json>(40, complete_ticket())).dump(), 80);
  ASSERT_TRUE(small.ok() && large.ok());
  // The two first pages show the same ticket, so a tenfold difference in size can come only from
  // how the files were written.
  EXPECT_GT(std::filesystem::file_size(small->front().path()),
            10 * std::filesystem::file_size(large->front().path()))
      << "both jobs wrote their pages the same way";

  auto stored = read_png_file(small->front().path());
  ASSERT_TRUE(stored.ok());
  // The stored page is rebuilt as a canvas and written again with compression forced, so both
  // files come from the same pixels. Grey goes into the three colour channels alike, so turning it
  // back to grey must give the same value.
  canvas page = new_canvas(stored->width);
  for (std::size_t i = 0; i < stored->pixels.size(); ++i)
    page.rgb[3 * i] = page.rgb[3 * i + 1] = page.rgb[3 * i + 2] = stored->pixels[i];
  auto compressed = write_page_file(page_picture(page, stored->height), png_compression::fast);
  ASSERT_TRUE(compressed.ok());
  auto read_back = read_png_file(compressed->path());
  ASSERT_TRUE(read_back.ok());
  EXPECT_EQ(read_back->pixels, stored->pixels);
}

}  // namespace
}  // namespace pdv::print::testing
