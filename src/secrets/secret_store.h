// Credentials in the desktop's Secret Service (libsecret), one secret per key.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/result.h"

#include <libsecret/secret.h>

namespace pdv::secrets {

// Every operation is asynchronous and answers once on the main thread. It fails with a text
// when the Secret Service cannot be reached or does not answer within the timeout (a locked
// keyring would otherwise wait forever on a password prompt), so "no secret" (nullopt) and
// "keychain unreachable" (error) stay distinguishable.
class secret_store {
 public:
  using done_fn = std::function<void(status)>;
  using lookup_fn = std::function<void(result<std::optional<std::string>>)>;

  // `schema_name` names the application's secrets (its bundle id).
  explicit secret_store(const std::string& schema_name,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  ~secret_store();
  secret_store(const secret_store&) = delete;
  secret_store& operator=(const secret_store&) = delete;

  void set(const std::string& key, const std::string& value, done_fn done);
  void get(const std::string& key, lookup_fn done);
  // Removing an absent key succeeds.
  void remove(const std::string& key, done_fn done);

 private:
  SecretSchema* m_schema;
  std::chrono::milliseconds m_timeout;
};

}  // namespace pdv::secrets
