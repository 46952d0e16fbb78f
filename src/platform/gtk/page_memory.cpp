// The page's memory between presses. The web process's script engine leaves
// what one student's page made and dropped for a full collection, which it
// starts on its own only when memory runs short; so once the page has been
// quiet for a moment after work in it, the web process is asked for one
// (web_process/page_collector.cpp), in the pause before the next press. What
// the first collection frees lets go of more that only the next one finds, so
// a pause that goes on brings a second, last one, which also empties the
// page's caches, and after the session was cleared all the engine can give
// back (platform/pause_collections.h). A collector that does not answer, or
// answers that it went without an engine part, is reported once
// (platform/page_collector_report.h). At the pause's last collection this
// process gives back what its own C library holds free: every save's text
// passes through it, and the allocator keeps what those leave free.

#include <malloc.h>

#include "platform/gtk/gtk_host_state.h"
#include "platform/gtk/web_process/page_collector_message.h"

namespace scoreharbour::gtk {

namespace {

// Longer than the pauses inside one action (a click and the page's answer to
// it), shorter than the grader's pause before the next student.
constexpr guint kQuietMs = 1500;

gboolean on_quiet(gpointer data);

void arm_quiet_timer(State& state) {
    state.quiet_timer = g_timeout_add(kQuietMs, on_quiet, &state);
}

unsigned char release_byte(platform::PageRelease release) {
    switch (release) {
    case platform::PageRelease::Collection:
        return kCollectOnly;
    case platform::PageRelease::Caches:
        return kCollectAndReleaseCaches;
    case platform::PageRelease::Everything:
        return kCollectAndReleaseEverything;
    }
    return kCollectOnly;
}

// The engine parts the collector's answer names as gone without.
std::vector<std::string> missing_parts(WebKitUserMessage* reply) {
    std::vector<std::string> parts;
    GVariant* parameters = webkit_user_message_get_parameters(reply);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING_ARRAY)) return parts;
    g_autofree const char** names = g_variant_get_strv(parameters, nullptr);
    for (const char** name = names; *name; ++name) parts.emplace_back(*name);
    return parts;
}

void on_collected(GObject* view, GAsyncResult* result, gpointer data) {
    auto* state = static_cast<State*>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(WebKitUserMessage) reply =
        webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!reply) {
        // Nobody in the web process handles the message: the collector did not load. The page works on.
        if (g_error_matches(error, WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE))
            state->collector_report.not_answering(state->collector_module, error->message);
        return;
    }
    ++state->page_collections;
    state->collector_missing = missing_parts(reply);
    state->collector_report.engine_parts_missing(state->collector_missing);
    // Work meanwhile has armed the timer for a pause of its own.
    if (state->quiet_timer != 0) return;
    if (state->pause_collections.more()) {
        arm_quiet_timer(*state);
    } else {
        malloc_trim(0);
    }
}

gboolean on_quiet(gpointer data) {
    auto* state = static_cast<State*>(data);
    state->quiet_timer = 0;
    if (state->view) {
        // The caches go with the pause's last collection, once the grader has clearly paused:
        // the next press then finds them empty, and its first frames fill them again.
        GVariant* release = g_variant_new_byte(release_byte(state->pause_collections.next()));
        webkit_web_view_send_message_to_page(state->view, webkit_user_message_new(kCollectGarbageMessage, release),
                                             nullptr, on_collected, state);
    }
    return G_SOURCE_REMOVE;
}

gboolean on_view_event(GtkWidget*, GdkEvent* event, gpointer data) {
    switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_BUTTON_PRESS:
    case GDK_SCROLL:
        note_page_activity(*static_cast<State*>(data));
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

// The C library gives each thread that allocates an arena of its own. The
// commands' threads and the engine's left pages in theirs that the trims
// after a pause could not give back, being partly in use: over a dozen
// sessions opened and closed the host grew by 2 MB at a New, a few percent
// of what it holds. With the one arena every thread shares, the trims give
// it all back (31 MB at the start, 31 MB after). The host's threads seldom
// allocate at once, so they hardly ever wait for one another there.
void prepare_host_allocator() { mallopt(M_ARENA_MAX, 1); }

void note_page_activity(State& state) {
    state.pause_collections.note_activity();
    if (state.quiet_timer) g_source_remove(state.quiet_timer);
    arm_quiet_timer(state);
}

void watch_page_memory(State& state, WebKitWebView* view) {
    g_signal_connect(view, "event", G_CALLBACK(on_view_event), &state);
}

}  // namespace scoreharbour::gtk
