// The dispatch path: argument rules, unknown commands, and the small system commands.
#include <gtest/gtest.h>

#include <string>

#include "app/call_and_wait.h"
#include "app/headless_windows.h"
#include "bridge/app_origin.h"
#include "bridge/command_table.h"
#include "bridge/system_commands.h"

using pdv::json;
using pdv::bridge::arg_kind;

namespace {

// args is free-form JSON because some cases pass null or an array where an object is expected.
struct rejected_call {
  const char* name;
  json args;
  const char* rejection;
};

// Both handlers raise the same counter, so it must still be 0 after all the rejected calls. The
// accepted call at the end takes it to 1, which proves that the counter works.
TEST(dispatch, rejects_without_running_the_handler) {
  int runs = 0;
  pdv::bridge::command_table table;
  table.add("print", {{"payload"}}, [&runs](const json&, pdv::bridge::reply_fn reply) {
    ++runs;
    reply(json("OK"));
  });
  // An argument without a kind must be a string, as the 42 and null cases for payload show;
  // arg_kind::any also accepts null.
  table.add("store_set", {{"key"}, {"value", arg_kind::any}},
            [&runs](const json&, pdv::bridge::reply_fn reply) {
              ++runs;
              reply(json(nullptr));
            });

  // An unknown name is reported as such even when its arguments are null. For a known command,
  // null arguments count as an object without the key, but an array is refused as a whole.
  const rejected_call cases[] = {
      {"foo", json::object(), "command foo not found"},
      {"reprint", nullptr, "command reprint not found"},
      {"print", json::object(),
       "invalid args `payload` for command `print`: command print missing required key payload"},
      {"print", nullptr,
       "invalid args `payload` for command `print`: command print missing required key payload"},
      {"print",
       {{"payload", 42}},
       "invalid args `payload` for command `print`: invalid type: number, expected a string"},
      {"print",
       {{"payload", nullptr}},
       "invalid args `payload` for command `print`: invalid type: null, expected a string"},
      {"print", json::array({"x"}), "invalid args for command `print`: expected an object"},
      {"store_set",
       {{"key", "k"}},
       "invalid args `value` for command `store_set`: command store_set missing required key "
       "value"},
  };
  for (const auto& c : cases) {
    auto answer = pdv::app::call_and_wait(table, c.name, c.args);
    ASSERT_FALSE(answer) << c.name << " " << c.args;
    EXPECT_EQ(answer.error_text(), c.rejection);
  }
  EXPECT_EQ(runs, 0);

  // A key that is present with a null value is not a missing key, so this call reaches the
  // handler.
  EXPECT_TRUE(pdv::app::call_and_wait(table, "store_set", {{"key", "k"}, {"value", nullptr}}));
  EXPECT_EQ(runs, 1);
}

// The handler throws without ever using its reply function, so the one answer has to come from
// dispatch itself. The count is read as soon as dispatch returns, so that answer must arrive
// before then.
TEST(dispatch, a_throwing_handler_still_answers_once) {
  pdv::bridge::command_table table;
  table.add("boom", {}, [](const json&, pdv::bridge::reply_fn) { throw std::runtime_error("x"); });
  int replies = 0;
  table.dispatch("boom", nullptr, [&replies](pdv::result<json> r) {
    ++replies;
    EXPECT_FALSE(r);
  });
  EXPECT_EQ(replies, 1);
}

// A million bytes fill exactly 15,625 blocks of 64, so the hash's padding needs a further block of
// its own.
TEST(calc_sha256, long_input_vector) {
  EXPECT_EQ(pdv::bridge::sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Comparing text rather than parsed objects pins the order of the members too.
TEST(get_system_info, members_in_order) {
  EXPECT_EQ(
      pdv::to_json_text(pdv::bridge::system_info()),
      R"({"os":{"name":"unix","platform":"linux","arch":"x86_64"},"app":{"version":"0.0.1"}})");
}

TEST(close_splashscreen, rejects_when_there_is_no_splash_window) {
  pdv::app::headless_windows windows;
  pdv::bridge::command_table table;
  pdv::bridge::add_system_commands(table, windows);
  auto answer = pdv::app::call_and_wait(table, "close_splashscreen", json::object());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error_text(), "no window labeled 'splashscreen' found");
}

}  // namespace

namespace {

TEST(bridge_origin, only_the_applications_own_documents) {
  const std::vector<std::string> dev = {"http://localhost:3000/"};
  struct {
    const char* uri;
    bool with_dev;
    bool own;
  } cases[] = {
      {"pdv://app/index.html", false, true},
      {"pdv://app/", false, true},
      {"pdv://application/index.html", false, false},
      {"pdv://app.evil/index.html", false, false},
      {"https://example.com/pdv://app/", false, false},
      {"http://localhost:3000/login", false, false},
      {"http://localhost:3000/login", true, true},
      {"http://localhost:3000.evil.com/", true, false},
      {"about:blank", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pdv::bridge::is_app_document(c.uri, c.with_dev ? dev : std::vector<std::string>{}),
              c.own)
        << c.uri;
  }
}

}  // namespace
