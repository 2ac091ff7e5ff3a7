// What an update host cannot make the terminal do: keep a stale offer after a failed check,
// install a signed build under another version or for another machine, lead a download
// elsewhere through a redirect, or leak the new executable's file into a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "test_signer.h"
#include "update_setup.h"
#include "updater/replace_file.h"
#include "updater/signed_binding.h"
#include "updater/texts.h"

namespace {

namespace texts = pdv::updater::texts;

std::string signed_payload(const std::string& comment) {
  return sign_with_test_key(fixtures / "test-key.sec", read_text(fixtures / "payload.bin"),
                            comment);
}

}  // namespace

TEST(offer_safety, a_failed_check_clears_the_previous_offer) {
  const auto payload = read_text(fixtures / "payload.bin");
  install_setup setup;
  local_http files({{"/pdv", {200, payload}}});
  local_http endpoint({{check_path,
                        {200, manifest("0.0.2", files.base() + "/pdv",
                                       signed_payload("pdv 0.0.2 linux-x86_64"))}}});
  pdv::updater::updater updates(setup.config(endpoint));
  ASSERT_TRUE(updates.check().value().available);

  // The service goes away (answers 500, then a bad manifest): nothing is left to install.
  for (const canned_answer& failure : {canned_answer{500, "oops"}, canned_answer{200, "<html>"}}) {
    endpoint.set_answer(check_path, failure);
    EXPECT_FALSE(updates.check());
    EXPECT_EQ(updates.install().error_text(), texts::nothing_to_install);
    setup.expect_untouched();
  }
}

TEST(offer_safety, the_signature_must_name_the_offered_version_and_this_target) {
  const auto payload = read_text(fixtures / "payload.bin");
  const struct {
    const char* name;
    const char* offered;
    std::string comment;
    bool release;
    const char* text;  // nullptr: offered and installed
  } cases[] = {
      {"bound to version and target", "0.0.2", "pdv 0.0.2 linux-x86_64", true, nullptr},
      {"an older signed build offered as a newer version", "99.0.0", "pdv 0.0.2 linux-x86_64",
       false, texts::wrong_build},
      {"a build for another processor", "0.0.2", "pdv 0.0.2 linux-aarch64", false,
       texts::wrong_build},
      {"another product", "0.0.2", "pdv 0.0.2 linux-x86_64 extra", false, texts::wrong_build},
      {"no binding, release build", "0.0.2", "timestamp:1765800000\tfile:pdv\thashed", true,
       texts::wrong_build},
      {"no binding, development build", "0.0.2", "timestamp:1765800000\tfile:pdv\thashed", false,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install_setup setup;
    local_http files({{"/pdv", {200, payload}}});
    local_http endpoint(
        {{check_path,
          {200, manifest(c.offered, files.base() + "/pdv", signed_payload(c.comment))}}});
    auto config = setup.config(endpoint);
    config.require_binding = c.release;
    pdv::updater::updater updates(config);
    auto offer = updates.check();
    if (c.text) {
      ASSERT_FALSE(offer);
      EXPECT_EQ(offer.error_text(), c.text);
      EXPECT_EQ(updates.install().error_text(), texts::nothing_to_install);
      EXPECT_TRUE(files.requested().empty());
      setup.expect_untouched();
    } else {
      ASSERT_TRUE(offer) << offer.error_text();
      ASSERT_TRUE(offer.value().available);
      auto installed = updates.install();
      ASSERT_TRUE(installed) << installed.error_text();
      EXPECT_EQ(read_text(setup.executable), payload);
    }
  }
}

TEST(offer_safety, the_binding_is_checked_again_once_the_signature_is_verified) {
  // The manifest's signature text claims a binding, but its global signature was made over
  // another comment: verification refuses it before the comment is believed.
  const auto payload = read_text(fixtures / "payload.bin");
  auto forged = signed_payload("pdv 0.0.2 linux-aarch64");
  const std::string signed_for = "pdv 0.0.2 linux-aarch64";
  forged.replace(forged.find(signed_for), signed_for.size(), "pdv 0.0.2 linux-x86_64");
  install_setup setup;
  local_http files({{"/pdv", {200, payload}}});
  local_http endpoint({{check_path, {200, manifest("0.0.2", files.base() + "/pdv", forged)}}});
  pdv::updater::updater updates(setup.config(endpoint));
  ASSERT_TRUE(updates.check().value().available);
  EXPECT_EQ(updates.install().error_text(), texts::bad_signature);
  setup.expect_untouched();
}

TEST(offer_safety, binding_comments) {
  using pdv::updater::binding_check;
  EXPECT_EQ(pdv::updater::binding_comment("1.4.0", pdv::updater::signed_target("linux", "x86_64")),
            "pdv 1.4.0 linux-x86_64");
  const struct {
    const char* comment;
    binding_check expected;
  } cases[] = {
      {"pdv 1.4.0 linux-x86_64", binding_check::bound},
      {"  pdv  1.4.0\tlinux-x86_64 ", binding_check::bound},
      {"pdv 1.4.0", binding_check::mismatch},
      {"pdv 1.4 linux-x86_64", binding_check::mismatch},
      {"pdv 1.4.0 linux-x86_64 more", binding_check::mismatch},
      {"pdvx 1.4.0 linux-x86_64", binding_check::unbound},
      {"", binding_check::unbound},
      {"timestamp:1\tfile:pdv\thashed", binding_check::unbound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(pdv::updater::check_binding(c.comment, "1.4.0", "linux-x86_64"), c.expected);
  }
}

TEST(offer_safety, a_redirect_off_loopback_is_refused_before_it_is_followed) {
  install_setup setup;
  // An address the updater refuses (it names a user, as a host in disguise could) that still
  // reaches the local listener: had the redirect been followed before the check, the listener
  // would have seen the request.
  local_http elsewhere({{"/manifest", {200, manifest("0.0.2", "http://127.0.0.1:1/pdv", "x")}}});
  const auto port = elsewhere.base().substr(elsewhere.base().rfind(':'));
  local_http endpoint({{check_path, {302, "", "http://updates@127.0.0.1" + port + "/manifest"}}});
  pdv::updater::updater updates(setup.config(endpoint));
  auto offer = updates.check();
  ASSERT_FALSE(offer);
  EXPECT_EQ(offer.error_text(), texts::insecure_url);
  EXPECT_TRUE(elsewhere.requested().empty());

  // A redirect that stays on loopback is followed.
  endpoint.set_answer(check_path, {302, "", elsewhere.base() + "/manifest"});
  auto followed = updates.check();
  ASSERT_TRUE(followed) << followed.error_text();
  EXPECT_TRUE(followed.value().available);
  EXPECT_EQ(elsewhere.requested().size(), 1u);
}

TEST(offer_safety, the_new_executables_temporary_file_is_close_on_exec) {
  temp_dir dir;
  std::string temp;
  const int fd = pdv::updater::open_temp_beside(dir.path() / "pdv", temp);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), dir.path());
  ::close(fd);
}

TEST(offer_safety, with_self_update_off_nothing_is_asked_or_installed) {
  install_setup setup;
  local_http endpoint({{check_path, {200, manifest("0.0.2", "http://127.0.0.1:1/pdv", "x")}}});
  auto config = setup.config(endpoint);
  config.self_update = false;
  pdv::updater::updater updates(config);
  auto offer = updates.check();
  ASSERT_TRUE(offer) << offer.error_text();
  EXPECT_FALSE(offer.value().available);
  EXPECT_TRUE(endpoint.requested().empty());
  EXPECT_EQ(updates.install().error_text(), texts::nothing_to_install);
  setup.expect_untouched();
}
