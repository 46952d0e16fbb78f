/*
 * Reaches the desktop through GLib and GTK: default handlers, the clipboard picture and the user's
 * folders. Both open calls end in launch(), which turns a GIO error into a failed Status. The
 * folder functions work out paths and create nothing on disk.
 */
#include "platform/gtk/gtk_desktop.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <system_error>

namespace scoreharbour::gtk {

namespace {

Status launch(const char* uri) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri, nullptr, &error)) return done();
    // The text is copied first, because freeing the error frees its message too.
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return fail(message);
}

}  // namespace

Status GtkOpener::open_uri(const std::string& uri) { return launch(uri.c_str()); }

std::vector<std::uint8_t> GtkSystemClipboard::image_png() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // The gtk_clipboard_wait calls run the main loop while they wait, so other events may be
    // handled before they return.
    if (clipboard == nullptr || !gtk_clipboard_wait_is_image_available(clipboard)) return {};
    GdkPixbuf* picture = gtk_clipboard_wait_for_image(clipboard);
    if (picture == nullptr) return {};
    // Stays null if encoding fails; g_free accepts null, and the result is then empty.
    gchar* buffer = nullptr;
    gsize size = 0;
    std::vector<std::uint8_t> png;
    if (gdk_pixbuf_save_to_buffer(picture, &buffer, &size, "png", nullptr, nullptr))
        png.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    g_object_unref(picture);
    return png;
}

Status GtkOpener::open_path(const std::filesystem::path& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    auto status = launch(uri);
    g_free(uri);
    g_object_unref(file);
    return status;
}

Result<std::filesystem::path> GtkUserFolders::documents() const {
    // GLib answers the home folder itself when no documents folder is set up.
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    const char* home = g_get_home_dir();
    // With home "/home/user", a configured "/home/user" is passed over and the result is
    // "/home/user/Documents".
    if (configured && (!home || std::filesystem::path(configured) != std::filesystem::path(home)))
        return std::filesystem::path(configured);
    if (!home || !*home) return fail("the home folder is not known");
    return std::filesystem::path(home) / "Documents";
}

std::filesystem::path GtkUserFolders::app_data() const {
    // identifier_ must be relative, since joining an absolute path would replace the data folder.
    return std::filesystem::path(g_get_user_data_dir()) / identifier_;
}

}  // namespace scoreharbour::gtk
