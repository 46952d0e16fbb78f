#include "platform/gtk/gtk_dialogs.h"

namespace scoreharbour::gtk {

// The native dialogs arrive with the window menu and message boxes; until
// then every box answers as if cancelled.
void GtkDialogs::message(const platform::MessageRequest&) {}
bool GtkDialogs::confirm(const platform::ConfirmRequest&) { return false; }
std::optional<std::size_t> GtkDialogs::choose(const platform::ChoiceRequest&) { return std::nullopt; }
std::vector<platform::PickedEntry> GtkDialogs::open_files(const platform::OpenFilesRequest&) { return {}; }
std::optional<platform::PickedEntry> GtkDialogs::save_file(const platform::SaveFileRequest&) { return std::nullopt; }
std::optional<platform::PickedEntry> GtkDialogs::pick_folder(const platform::FolderRequest&) { return std::nullopt; }

}  // namespace scoreharbour::gtk
