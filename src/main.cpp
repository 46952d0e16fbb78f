#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/app.h"
#include "platform/gtk/gtk_application.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    auto* application = new scoreharbour::gtk::GtkHostApplication(argc, argv);
    int code = scoreharbour::run(*application, arguments);
    // Pool tasks may still be waiting; end without unwinding around them.
    std::fflush(nullptr);
    std::_Exit(code);
}
