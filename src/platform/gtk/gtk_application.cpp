#include "platform/gtk/gtk_application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/page_permissions.h"
#include "embed/embedded_files.h"
#include "platform/carrier_address.h"
#include "platform/gtk/bridge_script.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_icon.h"
#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_window_state.h"
#include "platform/window_state.h"

#ifdef SCOREHARBOUR_TEST_SEAMS
#include "dialogs/scripted_dialogs.h"
#endif

namespace scoreharbour::gtk {

using Json = nlohmann::json;

constexpr const char* close_request_event = "window-close-requested";

struct GtkHostApplication::State {
    int argc = 0;
    char** argv = nullptr;
    const AppConfig* config = nullptr;
    platform::AppHooks hooks;
    GtkApplication* app = nullptr;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    bool page_handles_close = false;
    bool automation = false;
    bool scripted_dialogs = false;
    std::unique_ptr<platform::Dialogs> dialogs;
    GtkOpener opener;
    std::unique_ptr<GtkUserFolders> folders;
    GtkWindowMenu menu;
    std::unique_ptr<WindowStateKeeper> window_state;
};

namespace {

using State = GtkHostApplication::State;

std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void finish(WebKitURISchemeRequest* request, guint status, const char* content_type, GBytes* bytes,
            const std::vector<std::pair<std::string, std::string>>& headers) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type);
    // The headers replace the response's own, so the type goes in them too.
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(soup_headers, "Content-Type", content_type);
    for (const auto& [name, value] : headers) soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void finish_text(WebKitURISchemeRequest* request, guint status, const char* content_type, const std::string& text,
                 const std::vector<std::pair<std::string, std::string>>& headers) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    finish(request, status, content_type, bytes, headers);
    g_bytes_unref(bytes);
}

// The page's own files, from the embedded table.
void serve_page_file(WebKitURISchemeRequest* request, gpointer data) {
    auto* state = static_cast<State*>(data);
    auto address = platform::parse_scheme_address(webkit_uri_scheme_request_get_uri(request));
    if (!address || address->host != state->config->page_host) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not part of the application");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto file = embed::serve(embed::interface_files(), address->path);
    if (!file) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, file.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto* owned = new std::vector<std::uint8_t>(std::move(file->bytes));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                               owned);
    finish(request, 200, file->content_type.c_str(), bytes,
           {{"Content-Security-Policy", state->config->security.content_security_policy},
            {"Cache-Control", "no-cache"},
            {"X-Content-Type-Options", "nosniff"}});
    g_bytes_unref(bytes);
}

// A request body in the making. Bodies are read asynchronously: a Blob body
// is streamed from another process, and a blocking read on the main thread
// would wait on the very loop that has to deliver it.
struct BodyRead {
    WebKitURISchemeRequest* request;
    GInputStream* stream;
    Bytes body;
    std::function<void(WebKitURISchemeRequest*, Bytes)> done;
};

void read_next_chunk(BodyRead* read);

void on_chunk(GObject* source, GAsyncResult* result, gpointer data) {
    auto* read = static_cast<BodyRead*>(data);
    GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr);
    gsize size = 0;
    const auto* bytes = chunk ? static_cast<const std::uint8_t*>(g_bytes_get_data(chunk, &size)) : nullptr;
    if (size > 0) {
        read->body.insert(read->body.end(), bytes, bytes + size);
        g_bytes_unref(chunk);
        read_next_chunk(read);
        return;
    }
    if (chunk) g_bytes_unref(chunk);
    read->done(read->request, std::move(read->body));
    g_object_unref(read->stream);
    g_object_unref(read->request);
    delete read;
}

void read_next_chunk(BodyRead* read) {
    g_input_stream_read_bytes_async(read->stream, 256 * 1024, G_PRIORITY_DEFAULT, nullptr, on_chunk, read);
}

void read_body(WebKitURISchemeRequest* request, std::function<void(WebKitURISchemeRequest*, Bytes)> done) {
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (!stream) {
        done(request, {});
        return;
    }
    g_object_ref(request);
    read_next_chunk(new BodyRead{request, stream, {}, std::move(done)});
}

Headers read_headers(WebKitURISchemeRequest* request) {
    Headers headers;
    SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(request);
    if (!soup_headers) return headers;
    soup_message_headers_foreach(
        soup_headers,
        [](const char* name, const char* value, gpointer data) {
            std::string key = name;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(g_ascii_tolower(c)); });
            (*static_cast<Headers*>(data))[key] = value;
        },
        &headers);
    return headers;
}

std::vector<std::pair<std::string, std::string>> cors_headers(const State& state) {
    return {{"Access-Control-Allow-Origin", state.config->page_origin()},
            {"Access-Control-Allow-Methods", "POST, OPTIONS"},
            {"Access-Control-Allow-Headers", "*"},
            {"Access-Control-Expose-Headers", "Content-Type"},
            {"Cache-Control", "no-store"}};
}

void answer_outcome(State& state, WebKitURISchemeRequest* request, const CommandOutcome& outcome) {
    auto headers = cors_headers(state);
    if (!outcome) {
        finish_text(request, 400, "text/plain; charset=utf-8", outcome.error(), headers);
        return;
    }
    if (const auto* raw = std::get_if<RawAnswer>(&outcome.value())) {
        GBytes* bytes = g_bytes_new(raw->bytes.data(), raw->bytes.size());
        finish(request, 200, "application/octet-stream", bytes, headers);
        g_bytes_unref(bytes);
        return;
    }
    finish_text(request, 200, "application/json", json_text(std::get<Json>(outcome.value())), headers);
}

Result<Json> parse_object(const Bytes& body) {
    if (body.empty()) return Json::object();
    try {
        auto value = Json::parse(body.begin(), body.end());
        if (value.is_object()) return value;
    } catch (const Json::exception&) {
    }
    return fail("The window operation's arguments must be one JSON object.");
}

std::string text_member(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// Test builds report when the window first appears, for the start-up benchmark.
void note_window_shown() {
#ifdef SCOREHARBOUR_TEST_SEAMS
    static bool noted = false;
    if (noted) return;
    noted = true;
    std::printf("scoreharbour: window shown\n");
    std::fflush(stdout);
#endif
}

void destroy_window_soon(State& state) {
    if (!state.window) return;
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto* self = static_cast<State*>(data);
            if (self->window) gtk_widget_destroy(GTK_WIDGET(self->window));
            return G_SOURCE_REMOVE;
        },
        &state);
}

CommandOutcome run_window_operation(State& state, const std::string& operation, const Headers& headers,
                                    const Bytes& body) {
    auto args = parse_object(body);
    if (!args) return args.failure();
    std::string label = text_member(*args, "label");
    auto origin = headers.find("origin");
    std::string page_origin = state.config->page_origin();
    std::string request_origin = origin == headers.end() ? page_origin : origin->second;
    if (!is_operation_granted(state.config->permissions, label, request_origin, page_origin, operation))
        return fail(refused_operation_message(operation));
    if (!state.window) return fail("The window " + label + " does not exist.");

    if (operation == "window:set_title") {
        gtk_window_set_title(state.window, text_member(*args, "title").c_str());
        return answer_null();
    }
    if (operation == "window:show") {
        gtk_widget_show(GTK_WIDGET(state.window));
        note_window_shown();
        return answer_null();
    }
    if (operation == "window:set_focus") {
        if (gtk_widget_get_visible(GTK_WIDGET(state.window))) gtk_window_present(state.window);
        return answer_null();
    }
    if (operation == "window:destroy") {
        destroy_window_soon(state);
        return answer_null();
    }
    if (operation == "window:is_visible") return answer(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(state.window))));
    if (operation == "window:title") {
        const char* title = gtk_window_get_title(state.window);
        return answer(title ? title : "");
    }
    if (operation == "event:listen" || operation == "event:unlisten") {
        if (text_member(*args, "event") == close_request_event) state.page_handles_close = operation == "event:listen";
        return answer_null();
    }
    return fail(operation + " is not available in this build.");
}

// Commands and window operations from the page.
void carry_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* state = static_cast<State*>(data);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (method && std::strcmp(method, "OPTIONS") == 0) {
        finish_text(request, 204, "text/plain", "", cors_headers(*state));
        return;
    }
    auto address = platform::parse_scheme_address(webkit_uri_scheme_request_get_uri(request));
    auto target = address ? platform::parse_carrier_path(address->path) : std::nullopt;
    if (!target || !g_utf8_validate(target->name.data(), static_cast<gssize>(target->name.size()), nullptr)) {
        answer_outcome(*state, request, fail("The request does not name a command."));
        return;
    }
    Headers headers = read_headers(request);
    read_body(request, [state, target = *target, headers = std::move(headers)](WebKitURISchemeRequest* request,
                                                                                 Bytes body) mutable {
        if (target.kind == platform::CarrierTarget::Kind::WindowOperation) {
            answer_outcome(*state, request, run_window_operation(*state, target.name, headers, body));
            return;
        }
        CommandRequest command;
        command.name = target.name;
        auto type = headers.find("content-type");
        command.raw = type != headers.end() && type->second.starts_with("application/octet-stream");
        command.body = std::move(body);
        command.headers = std::move(headers);
        g_object_ref(request);
        state->hooks.on_command(std::move(command), [state, request](CommandOutcome outcome) {
            answer_outcome(*state, request, outcome);
            g_object_unref(request);
        });
    });
}

void deliver_event(State& state, std::string_view event, const Json& payload) {
    if (!state.view) return;
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    std::string name(event);
    g_variant_builder_add(&builder, "{sv}", "event", g_variant_new_string(name.c_str()));
    g_variant_builder_add(&builder, "{sv}", "payload", g_variant_new_string(json_text(payload).c_str()));
    // The payload travels as an argument, never spliced into script text.
    webkit_web_view_call_async_javascript_function(
        state.view, "const bridge = window.__SCOREHARBOUR__; if (bridge) bridge.__deliver(event, payload);", -1,
        g_variant_builder_end(&builder), nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!state->page_handles_close || !state->view) return FALSE;  // a window must always be closable
    deliver_event(*state, close_request_event, nullptr);
    return TRUE;
}

void on_window_destroyed(GtkWidget*, gpointer data) {
    auto* state = static_cast<State*>(data);
    state->window = nullptr;
    state->view = nullptr;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    auto* state = static_cast<State*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* uri_request = webkit_navigation_action_get_request(action);
        std::string uri = webkit_uri_request_get_uri(uri_request);
        std::string origin = state->config->page_origin() + "/";
        bool own_page = uri.rfind(origin, 0) == 0 || uri == "about:blank" || uri.rfind("blob:", 0) == 0 ||
                        uri.rfind("about:srcdoc", 0) == 0;
        if (own_page) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_ignore(decision);  // no downloads by the web view itself
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<State*>(data)->page_handles_close = false;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // A new document registers its own close handler.
    if (event == WEBKIT_LOAD_STARTED) static_cast<State*>(data)->page_handles_close = false;
}

#ifdef SCOREHARBOUR_TEST_SEAMS
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<State*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* state = static_cast<State*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, state->config->name.c_str());
    webkit_application_info_set_version(info, static_cast<guint64>(state->config->version.major),
                                        static_cast<guint64>(state->config->version.minor),
                                        static_cast<guint64>(state->config->version.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), state);
}
#endif

void register_schemes(State& state, WebKitWebContext* context) {
    const AppConfig& config = *state.config;
    webkit_web_context_register_uri_scheme(context, config.page_scheme.c_str(), serve_page_file, &state, nullptr);
    webkit_web_context_register_uri_scheme(context, config.command_scheme.c_str(), carry_request, &state, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, config.page_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, config.command_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.page_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, config.command_scheme.c_str());
}

WebKitWebView* make_web_view(State& state) {
    const AppConfig& config = *state.config;
    WebKitWebContext* context = webkit_web_context_get_default();
    register_schemes(state, context);
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                         webkit_download_cancel(download);
                     }),
                     nullptr);
#ifdef SCOREHARBOUR_TEST_SEAMS
    if (state.automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &state);
    }
#endif

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    std::string command_base = config.command_scheme + "://localhost/";
    WebKitUserScript* script =
        webkit_user_script_new(bridge_script(command_base, config.main_window.label).c_str(),
                               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                               nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
#ifdef SCOREHARBOUR_TEST_SEAMS
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, "settings", settings, "is-controlled-by-automation",
                                              state.automation ? TRUE : FALSE, nullptr));
    g_object_unref(content);
    g_object_unref(settings);

    const Rgba& background = config.main_window.background_color;
    GdkRGBA rgba{background.red / 255.0, background.green / 255.0, background.blue / 255.0, background.alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &state);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &state);
    g_signal_connect(view, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                         return nullptr;
                     }),
                     nullptr);
    return view;
}

void apply_background(GtkWindow* window, const Rgba& color) {
    GtkCssProvider* provider = gtk_css_provider_new();
    std::string css = "window { background-color: rgb(" + std::to_string(color.red) + "," +
                      std::to_string(color.green) + "," + std::to_string(color.blue) + "); }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void create_main_window(State& state) {
    const MainWindowConfig& config = state.config->main_window;
    GtkWindow* window = GTK_WINDOW(gtk_application_window_new(state.app));
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(config.width), static_cast<int>(config.height));
    GdkGeometry geometry{};
    geometry.min_width = static_cast<int>(config.min_width);
    geometry.min_height = static_cast<int>(config.min_height);
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    use_application_icon(window);
    apply_background(window, config.background_color);

    state.view = make_web_view(state);
    GtkWidget* menu_bar = state.menu.build(window, state.view, [&state](const std::string& id) {
        if (state.hooks.on_menu) state.hooks.on_menu(id);
    });
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(state.view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);
    gtk_widget_show(GTK_WIDGET(state.view));
    gtk_widget_show(column);
    state.window = window;
    // The saved state is applied before the window is first shown.
    if (!state.folders) state.folders = std::make_unique<GtkUserFolders>(state.config->identifier);
    state.window_state = std::make_unique<WindowStateKeeper>(
        state.folders->app_data() / platform::window_state_file_name, config.label,
        static_cast<int>(config.min_width), static_cast<int>(config.min_height));
    state.window_state->attach(window);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), &state);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), &state);
    if (config.visible) gtk_widget_show(GTK_WIDGET(window));
    webkit_web_view_load_uri(state.view, state.config->start_url().c_str());
}

void on_startup(GApplication*, gpointer data) {
    auto* state = static_cast<State*>(data);
    create_main_window(*state);
    state->hooks.setup();
}

int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!g_application_command_line_get_is_remote(command_line)) return 0;  // our own start
    gint argc = 0;
    gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
    std::vector<std::string> arguments;
    for (gint i = 0; i < argc; ++i) {
        if (g_utf8_validate(argv[i], -1, nullptr)) arguments.emplace_back(argv[i]);
    }
    g_strfreev(argv);
    const gchar* cwd = g_application_command_line_get_cwd(command_line);
    state->hooks.on_second_instance(arguments, cwd ? cwd : "");
    return 0;
}

}  // namespace

GtkHostApplication::GtkHostApplication(int argc, char** argv) : state_(std::make_unique<State>()) {
    state_->argc = argc;
    state_->argv = argv;
#ifdef SCOREHARBOUR_TEST_SEAMS
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--automation") == 0) state_->automation = true;
        if (std::strcmp(argv[i], "--scripted-dialogs") == 0) state_->scripted_dialogs = true;
    }
#endif
}

platform::Dialogs& GtkHostApplication::dialogs() {
    if (state_->dialogs) return *state_->dialogs;
#ifdef SCOREHARBOUR_TEST_SEAMS
    if (state_->scripted_dialogs) {
        state_->dialogs = std::make_unique<ScriptedDialogs>();
        return *state_->dialogs;
    }
#endif
    state_->dialogs = std::make_unique<GtkDialogs>(*this, [state = state_.get()] { return state->window; });
    return *state_->dialogs;
}

platform::Opener& GtkHostApplication::opener() { return state_->opener; }

platform::UserFolders& GtkHostApplication::folders() {
    // The identifier is fixed at build time; the folders only need it for app data.
    if (!state_->folders) state_->folders = std::make_unique<GtkUserFolders>(make_app_config().identifier);
    return *state_->folders;
}

platform::WindowMenu& GtkHostApplication::menu() { return state_->menu; }

GtkHostApplication::~GtkHostApplication() {
    if (state_->app) g_object_unref(state_->app);
}

int GtkHostApplication::run(const AppConfig& config, platform::AppHooks hooks) {
    State& state = *state_;
    state.config = &config;
    state.hooks = std::move(hooks);
    g_set_prgname(config.package.package_name.c_str());
    g_set_application_name(config.name.c_str());

    state.app = gtk_application_new(config.identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
    g_signal_connect(state.app, "startup", G_CALLBACK(on_startup), &state);
    g_signal_connect(state.app, "command-line", G_CALLBACK(on_command_line), &state);
    // Registering first: a later start finds the running instance here and
    // hands its arguments over in g_application_run without making a window.
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(state.app), nullptr, &error)) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        std::fprintf(stderr, "could not start the application: %s\n", message.c_str());
        return 101;
    }
    // The automation flag must not reach a running instance as a document.
    return g_application_run(G_APPLICATION(state.app), state.argc, state.argv);
}

void GtkHostApplication::post(std::function<void()> work) {
    auto* task = new std::function<void()>(std::move(work));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool GtkHostApplication::is_main_thread() const { return g_main_context_is_owner(g_main_context_default()); }

bool GtkHostApplication::exists() const { return state_->window != nullptr; }

std::optional<bool> GtkHostApplication::is_visible() const {
    if (!state_->window) return std::nullopt;
    return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(state_->window)));
}

void GtkHostApplication::show() {
    if (!state_->window) return;
    gtk_widget_show(GTK_WIDGET(state_->window));
    note_window_shown();
}

void GtkHostApplication::focus() {
    if (state_->window && gtk_widget_get_visible(GTK_WIDGET(state_->window))) gtk_window_present(state_->window);
}

void GtkHostApplication::unminimize() {
    if (state_->window) gtk_window_deiconify(state_->window);
}

void GtkHostApplication::set_zoom(double factor) {
    if (state_->view) webkit_web_view_set_zoom_level(state_->view, factor);
}

void GtkHostApplication::toggle_fullscreen() {
    if (!state_->window) return;
    // Asks the window itself; one that cannot say goes full screen.
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(state_->window));
    bool fullscreen = gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_FULLSCREEN);
    if (fullscreen) {
        gtk_window_unfullscreen(state_->window);
    } else {
        gtk_window_fullscreen(state_->window);
    }
}

void GtkHostApplication::request_close() {
    if (state_->window) gtk_window_close(state_->window);
}

void GtkHostApplication::emit(std::string_view event, const nlohmann::json& payload) {
    deliver_event(*state_, event, payload);
}

}  // namespace scoreharbour::gtk

#ifdef SCOREHARBOUR_TEST_SEAMS
namespace scoreharbour::gtk {

nlohmann::json GtkHostApplication::describe_window() const {
    const State& state = *state_;
    if (!state.window) return nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(state.window, &x, &y);
    gtk_window_get_size(state.window, &width, &height);
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(state.window));
    GdkWindowState flags = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
    nlohmann::json described = {{"x", x},
                                {"y", y},
                                {"width", width},
                                {"height", height},
                                {"maximized", (flags & GDK_WINDOW_STATE_MAXIMIZED) != 0},
                                {"fullscreen", (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0},
                                {"decorated", static_cast<bool>(gtk_window_get_decorated(state.window))},
                                {"visible", static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(state.window)))},
                                {"zoom", state.view ? webkit_web_view_get_zoom_level(state.view) : 0.0}};
    if (state.window_state) {
        if (auto kept = state.window_state->current())
            described["kept"] = {{"x", kept->x},
                                 {"y", kept->y},
                                 {"width", kept->width},
                                 {"height", kept->height},
                                 {"maximized", kept->maximized},
                                 {"fullscreen", kept->fullscreen},
                                 {"decorated", kept->decorated}};
    }
    return described;
}

void GtkHostApplication::place_window(int x, int y, int width, int height) {
    if (!state_->window) return;
    gtk_window_move(state_->window, x, y);
    gtk_window_resize(state_->window, width, height);
}

void GtkHostApplication::set_maximized(bool maximized) {
    if (!state_->window) return;
    if (maximized) {
        gtk_window_maximize(state_->window);
    } else {
        gtk_window_unmaximize(state_->window);
    }
}

}  // namespace scoreharbour::gtk
#endif
