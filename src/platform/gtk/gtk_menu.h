#pragma once

#include "platform/desktop.h"

namespace scoreharbour::gtk {

class GtkWindowMenu final : public platform::WindowMenu {
public:
    void set_recent_files(const std::vector<std::string>& paths) override;
};

}  // namespace scoreharbour::gtk
