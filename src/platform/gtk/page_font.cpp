// The page's interface face. Its stack names the Windows faces before the
// bundled Inter; where they are not installed, every font size and weight the
// page uses would first ask fontconfig for each of them in vain, which made the
// page's first layout take three to four times as long. There the page is told
// to start its stack at Inter.

#include <pango/pangocairo.h>

#include <array>

#include "platform/gtk/gtk_host_state.h"

namespace scoreharbour::gtk {

namespace {

// The faces before "Inter Variable" in --qz-font-ui (ui/foundation/styles/tokens.css).
constexpr std::array<const char*, 2> windows_faces{"Segoe UI Variable Text", "Segoe UI"};

constexpr const char* bundled_stack =
    ":root { --qz-font-ui: \"Inter Variable\", system-ui, sans-serif !important; }";

bool any_windows_face_installed() {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        const char* name = pango_font_family_get_name(families[i]);
        for (const char* face : windows_faces) found = found || g_ascii_strcasecmp(name, face) == 0;
    }
    g_free(families);
    return found;
}

}  // namespace

void choose_page_font(WebKitWebView* view) {
    if (any_windows_face_installed()) return;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    g_autoptr(WebKitUserStyleSheet) sheet =
        webkit_user_style_sheet_new(bundled_stack, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER,
                                    nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
}

}  // namespace scoreharbour::gtk
