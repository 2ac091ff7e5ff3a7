#include "platform/gtk/folder_dialog.h"

#include <utility>

namespace pdv::platform::gtk {

namespace {

using chosen_fn = std::function<void(std::optional<std::string>)>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* chosen = static_cast<chosen_fn*>(data);
  std::optional<std::string> folder;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      folder = path;
      g_free(path);
    }
  }
  if (*chosen) std::exchange(*chosen, nullptr)(std::move(folder));
  g_object_unref(dialog);
}

}  // namespace

void show_folder_dialog(GtkWindow* parent, const std::string& title, chosen_fn chosen) {
  // The native chooser: the desktop's own (through its portal) where there is one, GTK's
  // otherwise.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "Salvar aqui", "Cancelar");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), g_get_home_dir());
  // Owned by the dialog's signal: freed when the dialog goes, after the response.
  auto* pending = new chosen_fn(std::move(chosen));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(on_response), pending,
      [](gpointer data, GClosure*) {
        auto* left = static_cast<chosen_fn*>(data);
        if (*left) (*left)(std::nullopt);
        delete left;
      },
      GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace pdv::platform::gtk
