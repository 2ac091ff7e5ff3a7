/*
 * Shows a message box and sees that its callback runs once, whether a response arrives or the
 * dialog is destroyed first. The callback waits on the heap, shared by the response handler and
 * the connection's destroy notice, which frees it.
 */
#include "platform/gtk/message_dialog.h"

#include <utility>

namespace pdv::platform::gtk {

namespace {

GtkMessageType message_type(const std::string& kind) {
  if (kind == "warning") return GTK_MESSAGE_WARNING;
  if (kind == "error") return GTK_MESSAGE_ERROR;
  return GTK_MESSAGE_INFO;
}

void on_response(GtkDialog* dialog, gint, gpointer data) {
  auto* closed = static_cast<std::function<void()>*>(data);
  // Empties the holder before calling, so the destroy notice that follows the dialog's destruction
  // finds nothing to run again.
  if (*closed) std::exchange(*closed, nullptr)();
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

void show_message_dialog(GtkWindow* parent, const message_box& box, std::function<void()> closed) {
  // GTK takes a printf format here, hence "%s": a title such as "100% done" would otherwise be
  // read as one.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(box.kind), GTK_BUTTONS_NONE, "%s", box.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", box.message.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), box.button.empty() ? "Ok" : box.button.c_str(),
                        GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(dialog), box.title.c_str());
  // Owned by the dialog: freed when it is destroyed, after the response (or with its parent).
  auto* pending = new std::function<void()>(std::move(closed));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(on_response), pending,
      [](gpointer data, GClosure*) {
        auto* left = static_cast<std::function<void()>*>(data);
        if (*left) (*left)();  // destroyed with its parent: still answer
        delete left;
      },
      GConnectFlags(0));
  gtk_widget_show_all(dialog);
}

}  // namespace pdv::platform::gtk
