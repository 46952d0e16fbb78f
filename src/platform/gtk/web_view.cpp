// The web view: the two schemes, the injected bridge script, events to the
// page and the policy that keeps navigation inside the app.

#include "platform/gtk/bridge_script.h"
#include "platform/gtk/gtk_host_state.h"

namespace scoreharbour::gtk {

// By the display's type name: GDK's X header brings Xlib's macros along.
bool display_is_x11(GdkDisplay* display) {
    GType x11_display = g_type_from_name("GdkX11Display");
    return display && x11_display && G_TYPE_CHECK_INSTANCE_TYPE(display, x11_display);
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

namespace {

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
    g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
    webkit_application_info_set_name(info, state->config->name.c_str());
    webkit_application_info_set_version(info, static_cast<guint64>(state->config->version.major),
                                        static_cast<guint64>(state->config->version.minor),
                                        static_cast<guint64>(state->config->version.patch));
    webkit_automation_session_set_application_info(session, info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), state);
}
#endif

// On X, drawing through the graphics card leaves stale parts on the screen:
// without a compositing manager what a menu or a tooltip covered stays blank
// after it closes, and with one the last frames of a change (a button's hover
// fading out) are not shown until something else draws there. The page draws
// in software on X; elsewhere WebKit's own choice stands.
bool draws_in_software() { return display_is_x11(gdk_display_get_default()); }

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

}  // namespace

// Drawing in software, the page never shares graphics buffers with this
// process, so WebKit need not set up the graphics driver for that: it cost
// 80 ms of every start. Decided before any thread runs (setenv is not safe
// beside them), from what GDK will choose: X where no Wayland display is named.
void prepare_software_drawing() {
    const char* backend = g_getenv("GDK_BACKEND");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    const char* x_display = g_getenv("DISPLAY");
    bool x11 = backend ? g_str_has_prefix(backend, "x11") : (!wayland || !*wayland) && x_display && *x_display;
    if (x11) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

// The script engine recompiles a function with its optimising compiler once
// it has run about a thousand steps; the page's own code reaches that within
// a few students, and what those compilations leave in the web process
// (tens of megabytes over a class, never given back) was most of what a
// day's grading made the page hold. Twenty times later, only what really
// loops (exports, the grade book's figures) is optimised: 100 students'
// grading grew the program's memory by a third less, for a mark's Enter in
// a 500-student grade book 15-20 ms slower and other times unchanged. Set
// before any thread runs, for the web process it starts; a value already in
// the environment is kept.
void prepare_page_script_engine() {
    static constexpr const char* kLaterOptimisation[] = {
        "JSC_thresholdForOptimizeAfterWarmUp",
        "JSC_thresholdForOptimizeAfterLongWarmUp",
        "JSC_thresholdForOptimizeSoon",
    };
    for (const char* name : kLaterOptimisation) g_setenv(name, "20000", FALSE);
}

namespace {

// WebKit gives the web process's caches and freed memory back only under
// memory pressure, which by default is reckoned against the machine's whole
// memory: a day's grading left the page holding several times what it works
// with. Against this limit it starts giving back at a third of it (about
// 200 MB, above a large class's working size) and tries harder at half; the
// process is never killed for it.
constexpr guint kWebProcessMemoryLimitMb = 600;

// The web process loads the page collector from the folder beside the program,
// wherever the program was started from; where it cannot, the program says so.
void load_web_process_extensions(State& state, WebKitWebContext* context) {
    g_autoptr(GError) error = nullptr;
    g_autofree char* program = g_file_read_link("/proc/self/exe", &error);
    if (!program) {
        state.collector_report.program_unknown(error ? error->message : "unknown error");
        return;
    }
    state.collector_module =
        platform::page_collector_module(program, SCOREHARBOUR_WEB_PROCESS_FOLDER, SCOREHARBOUR_WEB_PROCESS_MODULE);
    state.collector_report.check_module(state.collector_module);
    webkit_web_context_set_web_extensions_directory(context, state.collector_module.parent_path().c_str());
}

WebKitWebContext* make_web_context(State& state) {
    WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, kWebProcessMemoryLimitMb);
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    load_web_process_extensions(state, context);
    return context;
}

}  // namespace

WebKitWebView* make_web_view(State& state) {
    const AppConfig& config = *state.config;
    const bool software = draws_in_software();
    // One context for the program's life, as the default one would be.
    static WebKitWebContext* const context = make_web_context(state);
    // One local page, never browsed: no page cache, small memory caches.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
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

    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    std::string command_base = config.command_scheme + "://localhost/";
    g_autoptr(WebKitUserScript) script =
        webkit_user_script_new(bridge_script(command_base, config.main_window.label).c_str(),
                               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                               nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);

    g_autoptr(WebKitSettings) settings = webkit_settings_new();
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    if (software) webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef SCOREHARBOUR_TEST_SEAMS
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, "settings", settings, "is-controlled-by-automation",
                                              state.automation ? TRUE : FALSE, nullptr));

    const Rgba& background = config.main_window.background_color;
    GdkRGBA rgba{background.red / 255.0, background.green / 255.0, background.blue / 255.0, background.alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &state);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &state);
    watch_printing(state, view);
    watch_page_choosers(state, view);
    watch_page_memory(state, view);
    g_signal_connect(view, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                         return nullptr;
                     }),
                     nullptr);
    return view;
}

}  // namespace scoreharbour::gtk
