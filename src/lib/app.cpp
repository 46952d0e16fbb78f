#include "lib/app.h"

#include <pthread.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "lib/dispatcher.h"
#include "lib/startup.h"
#include "menu/menu_events.h"

namespace scoreharbour {

namespace {

constexpr std::size_t config_stack_size = 8 * 1024 * 1024;

struct ConfigJob {
    std::optional<AppConfig> config;
    std::string error;
};

void* make_config_on_thread(void* raw_job) {
    auto* job = static_cast<ConfigJob*>(raw_job);
    try {
        job->config = make_app_config();
    } catch (const std::exception& error) {
        job->error = error.what();
    } catch (...) {
        job->error = "unknown error";
    }
    return nullptr;
}

std::filesystem::path working_folder() {
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace

Result<AppConfig> build_config_on_own_thread() {
    ConfigJob job;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) fatal("unable to create thread with 8MiB stack");
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, config_stack_size) == 0 &&
                   pthread_create(&thread, &attributes, make_config_on_thread, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) fatal("unable to create thread with 8MiB stack");
    pthread_setname_np(thread, "create-config");
    pthread_join(thread, nullptr);
    if (!job.config) return fail("error while creating the application configuration: " + job.error);
    return std::move(*job.config);
}

namespace {

// Everything the running host is made of. It is never freed: when the window
// goes, a pool task may still be waiting on a dialog, and the process ends
// around it.
struct Host {
    Host(AppConfig app_config, platform::Application& application, std::optional<std::string> launch_path)
        : config(std::move(app_config)),
          launch_file(std::move(launch_path)),
          start_folders(application.folders()),
          dialogs(application.dialogs(), start_folders),
          context{config,
                  application.main_thread(),
                  application.window(),
                  application.events(),
                  dialogs,
                  application.opener(),
                  application.folders(),
                  application.menu(),
                  application.clipboard(),
                  launch_file,
                  zoom,
                  start_folders},
          pool(std::max(2u, std::thread::hardware_concurrency())),
          dispatcher(context, pool, command_table()) {}

    AppConfig config;
    LaunchFile launch_file;
    Zoom zoom;
    StartFolders start_folders;
    StartFolderDialogs dialogs;
    HostContext context;
    TaskPool pool;
    Dispatcher dispatcher;
};

// How long the window waits for its page's first paint before it is shown anyway.
std::chrono::milliseconds show_fallback_delay() {
#ifdef SCOREHARBOUR_TEST_SEAMS
    // A test on a loaded machine may wait longer for the first paint than a person would.
    if (const char* text = std::getenv("SCOREHARBOUR_SHOW_FALLBACK_MS")) {
        std::string_view given(text);
        long long milliseconds = 0;
        auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), milliseconds);
        if (error == std::errc() && end == given.data() + given.size() && milliseconds > 0)
            return std::chrono::milliseconds(milliseconds);
    }
#endif
    return std::chrono::seconds(4);
}

}  // namespace

int run(platform::Application& application, const std::vector<std::string>& arguments) {
    // The launch document is known before the configuration exists.
    auto launch_path = find_launch_file(arguments, working_folder());

    auto config = build_config_on_own_thread();
    if (!config) fatal(config.error());

    auto* host = new Host(std::move(config).value(), application, std::move(launch_path));
    HostContext& context = host->context;

    // Registered in start-up order: the single-instance guard, the
    // menu-event handler, the start-up hook, the command dispatcher.
    platform::AppHooks hooks;
    hooks.on_second_instance = [&context](const std::vector<std::string>& args, const std::string& folder) {
        on_second_instance(context, args, folder);
    };
    hooks.on_menu = [&context](const std::string& id) { handle_menu_event(context, id); };
    hooks.setup = [&context] { setup_app(context, show_fallback_delay()); };
    hooks.chooser_start_folder = [host] { return host->start_folders.start_folder(); };
    hooks.file_chosen = [host](const std::filesystem::path& file) { host->start_folders.chosen(file, false); };
    hooks.on_command = [host](CommandRequest request, Responder respond) {
        host->dispatcher.dispatch_command(std::move(request), std::move(respond));
    };
    return application.run(host->config, std::move(hooks));
}

}  // namespace scoreharbour
