#pragma once

#include <gtk/gtk.h>

namespace scoreharbour::gtk {

// The application icon for every window: the installed icon "scoreharbour"
// when the desktop has it, the logo carried in the executable otherwise.
void use_application_icon(GtkWindow* window);

}  // namespace scoreharbour::gtk
