/*
 * Declares one object that plays several roles of the platform layer at once. main_thread(),
 * window() and events() hand out the object itself, while dialogs, opener, clipboard, folders and
 * menu come from accessors that return other interfaces. Its data sits behind state_, so this
 * header pulls in no GTK headers of its own.
 */
#pragma once

// The application on GTK3 + WebKitGTK: one GtkApplication (the single
// instance guard over the session bus), the window "main" with its web view,
// the scheme that serves the embedded page and the one that carries commands.

#include <memory>

#include "platform/application.h"
#include "platform/test_probes.h"

namespace scoreharbour::gtk {

class GtkHostApplication final : public platform::Application,
                                 public platform::MainThread,
                                 public platform::MainWindow,
                                 public platform::PageEvents
#ifdef SCOREHARBOUR_TEST_SEAMS
    ,
                                 public platform::WindowProbe
#endif
{
public:
    GtkHostApplication(int argc, char** argv);
    // Must be defined where State is complete: std::unique_ptr cannot delete a type that is only
    // declared, as it is here.
    ~GtkHostApplication() override;

    // These three references are the object itself, so they must not be used after it is
    // destroyed.
    platform::MainThread& main_thread() override { return *this; }
    platform::MainWindow& window() override { return *this; }
    platform::PageEvents& events() override { return *this; }
    platform::Dialogs& dialogs() override;
    platform::Opener& opener() override;
    platform::Clipboard& clipboard() override;
    platform::UserFolders& folders() override;
    platform::WindowMenu& menu() override;
    int run(const AppConfig& config, platform::AppHooks hooks) override;

    // MainThread
    void post(std::function<void()> work) override;
    bool is_main_thread() const override;

    // MainWindow
    bool exists() const override;
    // Has three answers: an empty result is distinct from false.
    std::optional<bool> is_visible() const override;
    void show() override;
    void focus() override;
    void unminimize() override;
    void set_zoom(double factor) override;
    void toggle_fullscreen() override;
    void set_print_layout(const platform::PrintLayout& layout) override;
    void request_close() override;
    std::string title() const override;
    void set_title(const std::string& title) override;
    void destroy_soon() override;
    void set_page_handles_close(bool handles) override;
    void note_session_cleared() override;

    // PageEvents
    void emit(std::string_view event, const nlohmann::json& payload) override;

#ifdef SCOREHARBOUR_TEST_SEAMS
    // WindowProbe
    nlohmann::json describe_window() const override;
    // SCOREHARBOUR_TEST_SEAMS also adds a base class, so sources that share this class must be
    // compiled with the same setting.
    void place_window(int x, int y, int width, int height) override;
    void set_maximized(bool maximized) override;
#endif

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace scoreharbour::gtk
