#pragma once

#include <gtk/gtk.h>

namespace scoreharbour::gtk {

// The application icon for every window: the installed icon "scoreharbour"
// when the desktop has it, the logo carried in the executable otherwise.
void use_application_icon(GtkWindow* window);

// The application's logo at `size` pixels (a new reference), or null.
GdkPixbuf* application_logo(int size);

}  // namespace scoreharbour::gtk
