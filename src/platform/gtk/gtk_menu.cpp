#include "platform/gtk/gtk_menu.h"

namespace scoreharbour::gtk {

void GtkWindowMenu::set_recent_files(const std::vector<std::string>&) {}

}  // namespace scoreharbour::gtk
