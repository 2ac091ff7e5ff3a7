// The window state file's byte layout and the on-monitor check.
#include <gtest/gtest.h>

#include "store/window_state.h"
#include "temp_dir.h"

using pdv::store::window_record;

namespace {

TEST(window_state, byte_layout) {
  window_record r;
  r.width = 800.5;
  r.height = 600;
  r.x = -3;
  // 70000 is 0x11170, so the lowest three bytes all carry something (70 11 01) and a wrong byte
  // order or a 16-bit field would show. The -3 above checks the sign: in two's complement it is FD
  // FF FF FF.
  r.y = 70000;
  r.previous_x = 1;
  r.previous_y = 2;
  r.maximized = true;
  r.visible = false;
  r.decorated = true;
  r.fullscreen = false;
  const auto bytes = pdv::store::encode_window_records({{"main", r}});
  // Numbers are little-endian whatever the field: 64-bit count and label length, 64-bit floating
  // point for the size, 32-bit integers for positions, one byte for each flag. The label has no
  // terminator, so its length alone says where the width starts.
  const std::vector<std::uint8_t> expected = {
      1,    0,    0,    0,    0, 0,    0,    0,                         // count
      4,    0,    0,    0,    0, 0,    0,    0,    'm', 'a', 'i', 'n',  // label
      0,    0,    0,    0,    0, 0x04, 0x89, 0x40,                      // 800.5
      0,    0,    0,    0,    0, 0xC0, 0x82, 0x40,                      // 600.0
      0xFD, 0xFF, 0xFF, 0xFF,                                           // x -3
      0x70, 0x11, 0x01, 0x00,                                           // y 70000
      1,    0,    0,    0,    2, 0,    0,    0,                         // previous x, y
      1,    0,    1,    0,  // maximized, visible, decorated, full screen
  };
  EXPECT_EQ(bytes, expected);
}

TEST(window_state, round_trips_through_the_file) {
  temp_dir dir;
  pdv::store::window_state_store saved;
  saved.record_snapshot("main", {false, false, true, true, 1024, 768, 10, 20});
  // The move pushes the old position into the previous one: x goes from 10 to 30 and previous_x
  // becomes 10.
  saved.record_move("main", 30, 40);
  // This label has no earlier normal snapshot, so the 5, 5 given here must not be taken and x
  // stays at 0.
  saved.record_snapshot("splashscreen", {true, true, false, false, 0, 0, 5, 5});
  // The "made" directory does not exist yet, so saving has to create it.
  const auto file = dir.path() / "made" / ".window-state";
  ASSERT_TRUE(saved.save(file));

  pdv::store::window_state_store loaded;
  loaded.load(file);
  EXPECT_EQ(loaded.records(), saved.records());
  const auto* main = loaded.find("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->x, 30);
  EXPECT_EQ(main->previous_x, 10);
  // A maximized window keeps its last normal size and position.
  const auto* splash = loaded.find("splashscreen");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->width, 0);
  EXPECT_EQ(splash->x, 0);
  EXPECT_TRUE(splash->fullscreen);
}

TEST(window_state, refuses_damaged_files) {
  const auto whole = pdv::store::encode_window_records({{"main", {}}});
  const std::string bytes(whole.begin(), whole.end());
  // The whole file is 56 bytes: 8 of count, 8 of label length, 4 of label and 36 of fields. The
  // cuts leave nothing at all, part of the count, part of the label length, and everything but the
  // last flag.
  for (std::size_t cut : {std::size_t(0), std::size_t(7), std::size_t(12), bytes.size() - 1}) {
    EXPECT_FALSE(pdv::store::decode_window_records(bytes.substr(0, cut))) << cut;
  }
  // A surplus byte after the last record is refused too, so the records must account for the
  // entire input.
  EXPECT_FALSE(pdv::store::decode_window_records(bytes + "x"));
  std::string huge_label = bytes;
  // Bytes 8 to 15 are the label length. Changing its lowest and highest byte turns 4 into
  // 0x7F000000000000FF, which must be refused against the bytes that remain rather than read or
  // allocated.
  huge_label[8] = '\xff';
  huge_label[15] = '\x7f';
  EXPECT_FALSE(pdv::store::decode_window_records(huge_label));
}

TEST(window_state, position_on_monitors) {
  // The second monitor stands to the right of the first and is shorter, covering x 1920 to 3199
  // and y 0 to 1023. So 3000,1000 is on it, while 3000,1030 is on neither, though that y would fit
  // the first. Right and bottom edges are exclusive: 1919,1079 is the first monitor's last pixel.
  const std::vector<pdv::store::screen_rect> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct {
    std::int32_t x, y;
    bool on;
  } cases[] = {{0, 0, true},        {1919, 1079, true}, {3000, 1000, true},
               {3000, 1030, false}, {-1, 10, false},    {5000, 5000, false}};
  for (const auto& c : cases) {
    window_record r;
    r.x = c.x;
    r.y = c.y;
    EXPECT_EQ(pdv::store::position_on_monitors(r, monitors), c.on) << c.x << "," << c.y;
  }
  // With no monitors, even the default position counts as off screen.
  EXPECT_FALSE(pdv::store::position_on_monitors({}, {}));
}

}  // namespace
