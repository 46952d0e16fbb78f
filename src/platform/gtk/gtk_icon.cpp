/*
 * Takes the application's icon from the desktop's icon theme when it has one, and otherwise from a
 * PNG embedded in the executable, decoded afresh on each call. Both public functions share one
 * decoding helper, whose result the caller owns and must unref.
 */
#include "platform/gtk/gtk_icon.h"

#include "embed/embedded_files.h"

namespace scoreharbour::gtk {

namespace {

constexpr const char* icon_name = "scoreharbour";
constexpr const char* embedded_logo = "/logo192.png";

GdkPixbuf* embedded_pixbuf() {
    auto file = embed::serve(embed::interface_files(), embedded_logo);
    // The key found is compared with the one asked for, so the bytes of another entry never reach
    // the PNG decoder.
    if (!file || file->key != embedded_logo) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader) return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, file->bytes.data(), file->bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the pixbuf and drops it when released below; this reference keeps it
        // alive for the caller.
        if (pixbuf) g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

void set_embedded_default_icons() {
    GdkPixbuf* logo = embedded_pixbuf();
    if (!logo) return;
    GList* icons = nullptr;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icons = g_list_append(icons, gdk_pixbuf_scale_simple(logo, size, size, GDK_INTERP_BILINEAR));
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
    g_object_unref(logo);
}

}  // namespace

GdkPixbuf* application_logo(int size) {
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    // A themed icon that fails to load falls through to the embedded logo.
    if (gtk_icon_theme_has_icon(theme, icon_name))
        if (GdkPixbuf* themed = gtk_icon_theme_load_icon(theme, icon_name, size, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr))
            return themed;
    GdkPixbuf* logo = embedded_pixbuf();
    if (!logo) return nullptr;
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(logo, size, size, GDK_INTERP_BILINEAR);
    g_object_unref(logo);
    return scaled;
}

void use_application_icon(GtkWindow* window) {
    // The installed theme icon wins; the carried logo stands in without it,
    // and names every other window's icon (dialogs) too.
    set_embedded_default_icons();
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name)) gtk_window_set_icon_name(window, icon_name);
}

}  // namespace scoreharbour::gtk
