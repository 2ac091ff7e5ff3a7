// Check and installation against a local listener: what is offered, what is installed, and that
// every failure leaves the executable as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "update_setup.h"
#include "updater/texts.h"

namespace {

namespace texts = pdv::updater::texts;

}  // namespace

TEST(install, offers_a_newer_version_and_installs_it_in_place) {
  const auto payload = read_text(fixtures / "payload.bin");
  install_setup setup;
  local_http server({});
  local_http files({{check_path, {200, ""}}, {"/pdv", {200, payload}}});
  // The file listener has to exist before this one, because the manifest carries its address.
  local_http endpoint({{check_path,
                        {200, manifest("0.0.10", files.base() + "/pdv",
                                       read_text(fixtures / "payload.bin.minisig"))}}});
  pdv::updater::updater updates(setup.config(endpoint));

  auto offer = updates.check();
  ASSERT_TRUE(offer) << offer.error_text();
  EXPECT_TRUE(offer.value().available);
  EXPECT_EQ(offer.value().version, "0.0.10");
  EXPECT_EQ(offer.value().notes, "Novidades");
  // The version and architecture from the configuration travel in the query, so the service can
  // tell what is asking.
  EXPECT_EQ(endpoint.requested().at(0), check_path + "?version=0.0.1&arch=x86_64");

  // install() takes no argument: it works from the offer that the earlier check() left in the same
  // updater, so the order of the two calls matters.
  auto installed = updates.install();
  ASSERT_TRUE(installed) << installed.error_text();
  EXPECT_EQ(read_text(setup.executable), payload);
  struct stat info {};
  ASSERT_EQ(::stat(setup.executable.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions. The new file must be executable,
  // or the application could not start again.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // Installed once: a second install has nothing to do.
  EXPECT_EQ(updates.install().error_text(), texts::nothing_to_install);
}

TEST(install, no_update_when_the_offer_is_not_newer) {
  for (const char* version : {"0.0.1", "0.0.0", "0.0.1.0"}) {
    SCOPED_TRACE(version);
    install_setup setup;
    // The manifest is otherwise complete, so the version alone decides that nothing is offered.
    local_http endpoint({{check_path, {200, manifest(version, "http://127.0.0.1:1/pdv", "x")}}});
    pdv::updater::updater updates(setup.config(endpoint));
    auto offer = updates.check();
    ASSERT_TRUE(offer) << offer.error_text();
    EXPECT_FALSE(offer.value().available);
    EXPECT_EQ(updates.install().error_text(), texts::nothing_to_install);
    setup.expect_untouched();
  }
  install_setup setup;
  // An answer of 204 has no body to parse, and must count as a successful check without an offer
  // rather than a bad manifest.
  local_http endpoint({{check_path, {204, ""}}});
  pdv::updater::updater updates(setup.config(endpoint));
  auto offer = updates.check();
  ASSERT_TRUE(offer) << offer.error_text();
  EXPECT_FALSE(offer.value().available);
}

TEST(install, check_failures_are_texts) {
  // Each row must come back as an error text, not as an exception or a crash. The last one opens
  // 50000 arrays without closing them, a depth at which a parser that recurses per level could
  // exhaust the stack.
  const struct {
    const char* name;
    canned_answer answer;
    const char* text;
  } cases[] = {
      {"server error", {500, "oops"}, texts::server_error},
      {"not JSON", {200, "<html>"}, texts::bad_manifest},
      {"no signature",
       {200, R"({"version":"0.0.2","url":"http://127.0.0.1/x"})"},
       texts::bad_manifest},
      {"not a version", {200, manifest("new", "http://127.0.0.1/x", "s")}, texts::bad_manifest},
      {"nested", {200, std::string(50000, '[')}, texts::bad_manifest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_setup setup;
    local_http endpoint({{check_path, c.answer}});
    pdv::updater::updater updates(setup.config(endpoint));
    auto offer = updates.check();
    // Stops here if the check succeeded, since the result would then hold no error to read.
    ASSERT_FALSE(offer);
    EXPECT_EQ(offer.error_text(), c.text);
  }
  // Nobody listening: a closed loopback port.
  install_setup setup;
  std::string base;
  {
    // The listener lives only for this block. Its address is copied out first, so base then names
    // a port that was just given up and the connection fails.
    local_http gone({});
    base = gone.base();
  }
  // The temporary listener serves only to fill in the other settings; the endpoint it gives is
  // replaced on the next line.
  auto config = setup.config(local_http({}));
  config.endpoint = base + "/v2/check-update/pdv/{{target}}";
  pdv::updater::updater updates(config);
  EXPECT_EQ(updates.check().error_text(), texts::no_network);
}

TEST(install, a_failed_download_or_bad_signature_leaves_the_executable_untouched) {
  const auto payload = read_text(fixtures / "payload.bin");
  const auto signature = read_text(fixtures / "payload.bin.minisig");
  auto tampered = payload;
  // Flipping the lowest bit of the last byte keeps the length the same, so the size limit cannot
  // catch it and only the signature check can.
  tampered.back() ^= 1;
  // Each row departs from a working update in one respect, so its text shows which check refused
  // it. The usual limit of 1 << 20 is 1 MiB, and the "too large" row lowers it to 8 bytes with a
  // valid file and signature.
  const struct {
    const char* name;
    canned_answer download;
    std::string signature;
    std::string url_path;  // empty: the listener's /pdv
    std::size_t max_bytes;
    bool packaged;
    const char* text;
  } cases[] = {
      {"tampered file", {200, tampered}, signature, "", 1 << 20, false, texts::bad_signature},
      {"signed by another key",
       {200, payload},
       read_text(fixtures / "payload.bin.other-key.minisig"),
       "",
       1 << 20,
       false,
       texts::bad_signature},
      {"garbage signature",
       {200, payload},
       "untrusted comment: x\nAAAA\n",
       "",
       1 << 20,
       false,
       texts::bad_signature},
      {"download missing", {404, ""}, signature, "", 1 << 20, false, texts::server_error},
      {"too large", {200, payload}, signature, "", 8, false, texts::too_large},
      {"plain http to another host",
       {200, payload},
       signature,
       "http://example.invalid/pdv",
       1 << 20,
       false,
       texts::insecure_url},
      {"installed by the package manager",
       {200, payload},
       signature,
       "",
       1 << 20,
       true,
       texts::packaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_setup setup;
    local_http files({{"/pdv", c.download}});
    // The listener's address is known only once it exists, so the table leaves the path empty and
    // the URL is put together here.
    const auto url = c.url_path.empty() ? files.base() + "/pdv" : c.url_path;
    local_http endpoint({{check_path, {200, manifest("0.0.2", url, c.signature)}}});
    auto config = setup.config(endpoint);
    config.max_download_bytes = c.max_bytes;
    config.packaged = c.packaged;
    pdv::updater::updater updates(config);
    auto offer = updates.check();
    ASSERT_TRUE(offer) << offer.error_text();
    // The check succeeds in every row, even for a plain http address or a packaged installation:
    // those refusals belong to install(), not to check().
    ASSERT_TRUE(offer.value().available);
    auto installed = updates.install();
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error_text(), c.text);
    // An error text is not enough: a refused update must also leave the installation as it was,
    // including after a complete download.
    setup.expect_untouched();
  }
}
