// The baseline of the start-up benchmark: a bare WebKitGTK window that loads
// one page from a custom scheme and reports when it has loaded: a one-line
// page, or the HTML file named on the command line (the application's first
// screen as plain HTML, the floor for that page). It sets WebKit up as
// ScoreHarbour does on X (software drawing, no shared graphics buffers, the
// document viewer's caches), so both start the engine the same way.
//   bench_bare_webview [page.html]
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit2/webkit2.h>

static gchar* page_text = NULL;
static gsize page_length = 0;

static void serve(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    GInputStream* stream = g_memory_input_stream_new_from_data(page_text, (gssize)page_length, NULL);
    webkit_uri_scheme_request_finish(request, stream, (gint64)page_length, "text/html");
    g_object_unref(stream);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    (void)view;
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED) return;
    printf("bare: window shown\n");
    fflush(stdout);
}

int main(int argc, char** argv) {
    // As the application decides before GTK starts: on X it never shares graphics buffers.
    const char* backend = g_getenv("GDK_BACKEND");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    const char* x_display = g_getenv("DISPLAY");
    gboolean x11 = backend ? g_str_has_prefix(backend, "x11") : (!wayland || !*wayland) && x_display && *x_display;
    if (x11) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    gtk_init(&argc, &argv);

    if (argc > 1) {
        GError* error = NULL;
        if (!g_file_get_contents(argv[1], &page_text, &page_length, &error)) {
            fprintf(stderr, "bare: %s\n", error->message);
            return 1;
        }
    } else {
        page_text = g_strdup("<!doctype html><p>bare</p>");
        page_length = strlen(page_text);
    }

    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
    GtkWidget* view = webkit_web_view_new();
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://page/index.html");
    gtk_main();
    g_free(page_text);
    return 0;
}
