/*
 * Turns libsecret's asynchronous calls into one callback per request. Each public method fills an
 * operation with its key, answer function and step, and start() arms the timer and connects;
 * on_service then runs the step, whose own callback finishes and frees the operation. The timer
 * may answer first, but it never frees anything. Operations borrow the store's schema without a
 * reference, so the store must outlive the calls in flight.
 */
#include "secrets/secret_store.h"

#include <libsecret/secret.h>

#include "build_config.h"

namespace pdv::secrets {

namespace {

using outcome = result<std::optional<std::string>>;

// One keychain call in flight: connect to the service, then run `step` on it. Lives until the
// last GIO callback has returned; the timer only cancels it and answers early.
struct operation {
  // Must start one asynchronous call whose callback ends in finish(), or the operation is never
  // freed.
  std::function<void(SecretService*, operation*)> step;
  std::function<void(outcome)> done;
  GCancellable* cancellable = g_cancellable_new();
  guint timer = 0;
  bool answered = false;
  SecretSchema* schema = nullptr;
  std::string key;
  GHashTable* attributes = nullptr;

  // A nonzero timer id means the source still exists; on_timeout clears the id first, because GLib
  // complains about removing a source that is gone.
  ~operation() {
    if (timer) g_source_remove(timer);
    g_object_unref(cancellable);
    if (attributes) g_hash_table_unref(attributes);
  }

  // The first answer wins. A cancelled call still reports back after the timeout, and its late
  // result is dropped here.
  void answer(outcome result) {
    if (answered) return;
    answered = true;
    if (timer) {
      g_source_remove(timer);
      timer = 0;
    }
    done(std::move(result));
  }

  // Called by the final GIO callback of the chain.
  void finish(outcome result) {
    answer(std::move(result));
    // Nothing may touch the operation after finish() returns.
    delete this;
  }

  // Takes ownership of `error` and frees it once its message has been copied.
  outcome failure(const char* what, GError* error) {
    std::string text = std::string(what) + ": " + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return fail(std::move(text));
  }
};

void on_service(GObject*, GAsyncResult* res, gpointer data) {
  auto* op = static_cast<operation*>(data);
  GError* error = nullptr;
  SecretService* service = secret_service_get_finish(res, &error);
  if (!service) {
    op->finish(op->failure("keychain unreachable", error));
    return;
  }
  // The caller already has the timeout error, so the step is not started. This is then the last
  // callback, which makes it the one to free the operation.
  if (op->answered) {  // timed out while connecting
    g_object_unref(service);
    delete op;
    return;
  }
  op->step(service, op);
  // The pending call keeps its own reference to the service, so this one can go as soon as the
  // step has started.
  g_object_unref(service);
}

gboolean on_timeout(gpointer data) {
  auto* op = static_cast<operation*>(data);
  op->timer = 0;
  g_cancellable_cancel(op->cancellable);
  // The operation is not deleted here: the cancelled call still holds the pointer and will call
  // back with it.
  op->answer(fail("keychain did not answer in time (is it locked?)"));
  return G_SOURCE_REMOVE;
}

void start(operation* op, std::chrono::milliseconds timeout) {
  op->attributes = secret_attributes_build(op->schema, "key", op->key.c_str(), nullptr);
  // One timer spans connecting and the step: with 3000 ms, a connection that takes 2000 leaves
  // 1000 for the lookup.
  op->timer = g_timeout_add(static_cast<guint>(timeout.count()), on_timeout, op);
  // Opening a session makes a round trip, so an absent service shows up here and not as an
  // empty lookup later.
  secret_service_get(SECRET_SERVICE_OPEN_SESSION, op->cancellable, on_service, op);
}

}  // namespace

secret_store::secret_store(const std::string& schema_name, std::chrono::milliseconds timeout)
    : m_schema(secret_schema_new(schema_name.c_str(), SECRET_SCHEMA_NONE, "key",
                                 SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr)),
      m_timeout(timeout) {}

secret_store::~secret_store() {
  secret_schema_unref(m_schema);
}

void secret_store::set(const std::string& key, const std::string& value, done_fn done) {
  auto* op = new operation;
  op->schema = m_schema;
  op->key = key;
  // All operations share the lookup's result type; a store has no value to hand back, so only
  // success or the error text is passed on.
  op->done = [done = std::move(done)](outcome r) { done(r ? ok() : status(fail(r.error_text()))); };
  // The value is captured by copy because the step runs after set() has returned.
  op->step = [value](SecretService* service, operation* op) {
    SecretValue* secret =
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
    const std::string label = std::string(build::product_name) + ": " + op->key;
    secret_service_store(
        service, op->schema, op->attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), secret,
        op->cancellable,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* op = static_cast<operation*>(data);
          GError* error = nullptr;
          if (!secret_service_store_finish(SECRET_SERVICE(source), res, &error)) {
            op->finish(op->failure("keychain refused to store the secret", error));
          } else {
            op->finish(std::optional<std::string>{});
          }
        },
        op);
    secret_value_unref(secret);
  };
  start(op, m_timeout);
}

void secret_store::get(const std::string& key, lookup_fn done) {
  auto* op = new operation;
  op->schema = m_schema;
  op->key = key;
  op->done = std::move(done);
  op->step = [](SecretService* service, operation* op) {
    secret_service_lookup(
        service, op->schema, op->attributes, op->cancellable,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* op = static_cast<operation*>(data);
          GError* error = nullptr;
          SecretValue* secret = secret_service_lookup_finish(SECRET_SERVICE(source), res, &error);
          // A null secret comes back both on failure and when nothing matches, so the error is
          // tested first.
          if (error) {
            op->finish(op->failure("keychain lookup failed", error));
          } else if (!secret) {
            op->finish(std::optional<std::string>{});
          } else {
            gsize length = 0;
            const gchar* bytes = secret_value_get(secret, &length);
            // Built with the explicit length, so a secret containing NUL bytes is kept whole, and
            // copied before the secret is released.
            std::string text(bytes, length);
            secret_value_unref(secret);
            op->finish(std::optional<std::string>(std::move(text)));
          }
        },
        op);
  };
  start(op, m_timeout);
}

void secret_store::remove(const std::string& key, done_fn done) {
  auto* op = new operation;
  op->schema = m_schema;
  op->key = key;
  op->done = [done = std::move(done)](outcome r) { done(r ? ok() : status(fail(r.error_text()))); };
  op->step = [](SecretService* service, operation* op) {
    secret_service_clear(
        service, op->schema, op->attributes, op->cancellable,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* op = static_cast<operation*>(data);
          GError* error = nullptr;
          // FALSE without an error means there was nothing to remove.
          secret_service_clear_finish(SECRET_SERVICE(source), res, &error);
          if (error) {
            op->finish(op->failure("keychain refused to remove the secret", error));
          } else {
            op->finish(std::optional<std::string>{});
          }
        },
        op);
  };
  start(op, m_timeout);
}

}  // namespace pdv::secrets
