// The web view's guards, with real views under a display: only the main frame of the
// application's own document reaches the bridge, and nothing the views load is kept in WebKit's
// disk cache.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "../updater/local_http.h"
#include "app/headless_windows.h"
#include "bridge/command_table.h"
#include "bridge/system_commands.h"
#include "platform/gtk/bridge_binding.h"
#include "platform/gtk/web_context.h"
#include "temp_dir.h"

using pdv::json;

namespace {

// Runs the main loop until the view's title is set, or gives up after `timeout`.
std::string wait_for_title(WebKitWebView* view,
                           std::chrono::seconds timeout = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    const char* title = webkit_web_view_get_title(view);
    if (title && *title) return title;
    g_usleep(2000);
  }
  return {};
}

WebKitWebView* bridged_view(WebKitWebContext* context, const pdv::bridge::command_table& commands) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  pdv::platform::gtk::bind_bridge(view, content, commands, {});
  return WEBKIT_WEB_VIEW(g_object_ref_sink(view));
}

// The page calls calc_sha256 from its main frame and through a frame it holds, and says what
// each call got in its title.
constexpr const char* two_callers_page = R"html(<!doctype html>
<iframe srcdoc="<p>frame</p>"></iframe>
<script>
  const call = (handler) =>
    handler
      .postMessage({ cmd: 'calc_sha256', args: { payload: 'abc' } })
      .then((value) => 'answered ' + value, (error) => 'refused ' + (error.message || error));
  window.addEventListener('load', async () => {
    const frame_window = document.querySelector('iframe').contentWindow;
    const main = await call(window.webkit.messageHandlers.pdv);
    const frame = await call(frame_window.webkit.messageHandlers.pdv);
    document.title = JSON.stringify({ main, frame });
  });
</script>)html";

struct caller_case {
  const char* note;
  const char* document_uri;
  bool main_answered;
};

TEST(web_view_guards, only_the_main_frame_of_our_document_reaches_the_bridge) {
  if (!gtk_init_check(nullptr, nullptr))
    GTEST_SKIP() << "no display: run under scripts/session-run";
  pdv::bridge::command_table commands;
  pdv::app::headless_windows windows;
  pdv::bridge::add_system_commands(commands, windows);
  const caller_case cases[] = {
      {"the application's document", "pdv://app/index.html", true},
      {"a foreign document", "http://127.0.0.1:9/index.html", false},
  };
  for (const auto& c : cases) {
    WebKitWebContext* context = pdv::platform::gtk::make_web_context("", "");
    WebKitWebView* view = bridged_view(context, commands);
    webkit_web_view_load_html(view, two_callers_page, c.document_uri);
    const std::string title = wait_for_title(view);
    ASSERT_FALSE(title.empty()) << c.note << ": the page never finished";
    const json seen = json::parse(title);
    const std::string answered =
        "answered ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    if (c.main_answered)
      EXPECT_EQ(seen["main"], answered) << c.note;
    else
      EXPECT_EQ(seen["main"], "refused bridge refused for this document") << c.note;
    EXPECT_EQ(seen["frame"], "refused bridge refused for this document") << c.note;
    g_object_unref(view);
    g_object_unref(context);
  }
}

// A customer look-up that the service invites to keep for a day.
constexpr const char* customer = "customer 4f1c9e CPF 123.456.789-09";
constexpr const char* cache_for_a_day = "Cache-Control: public, max-age=86400\r\n";

// A page of the service that looks the customer up twice, then says so in its title.
constexpr const char* looking_up_twice = R"html(<!doctype html><script>
  (async () => {
    for (const time of [1, 2]) await (await fetch('/customer')).text();
    document.title = 'done';
  })();
</script>)html";

bool any_file_holds(const std::filesystem::path& dir, const std::string& text) {
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file() && read_text(it->path()).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(web_view_guards, service_answers_never_reach_the_disk_cache) {
  if (!gtk_init_check(nullptr, nullptr))
    GTEST_SKIP() << "no display: run under scripts/session-run";
  temp_dir dir;
  local_http service(
      {{"/",
        {200, looking_up_twice, "", std::string(cache_for_a_day) + "Content-Type: text/html\r\n"}},
       {"/customer", {200, customer, "", cache_for_a_day}}});
  WebKitWebContext* context = pdv::platform::gtk::make_web_context((dir.path() / "data").string(),
                                                                   (dir.path() / "cache").string());
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_context(context)));
  webkit_web_view_load_uri(view, (service.base() + "/").c_str());
  ASSERT_EQ(wait_for_title(view), "done");
  g_object_unref(view);
  g_object_unref(context);

  // The second look-up went to the service again: no cache answered it.
  const auto requested = service.requested();
  EXPECT_EQ(std::count(requested.begin(), requested.end(), "/customer"), 2);
  EXPECT_FALSE(any_file_holds(dir.path() / "cache", customer));
  EXPECT_FALSE(any_file_holds(dir.path() / "data", customer));
}

}  // namespace
