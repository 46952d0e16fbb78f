// Loaded by WebKit into the web process. The script engine leaves what one
// student's page made and dropped for a full collection that, between the
// grader's presses, rarely comes; the window asks for one here while the page
// is quiet, so the dead objects and the page elements they hold are given
// back between students instead of piling up until memory runs short.

#include <JavaScriptCore/JavaScript.h>
#include <dlfcn.h>
#include <malloc.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <vector>

#include "platform/gtk/web_process/page_collector_message.h"

namespace {

// The engine parts below are declared in no installed header, so they are
// looked up by their symbols at run time; an engine where one is missing or
// has changed goes without it, and the reply names it so the window can say so.
void* engine_part(const char* symbol) {
#ifdef SCOREHARBOUR_TEST_SEAMS
    // Test builds can be started as with an engine that lacks the parts named here.
    const char* without = g_getenv("SCOREHARBOUR_TEST_ENGINE_WITHOUT");
    if (without && std::strstr(without, symbol)) return nullptr;
#endif
    return dlsym(RTLD_DEFAULT, symbol);
}

// A synchronous full collection; the engine exports it for its own tools.
// Without it the public call only hastens the next full collection.
constexpr char kSynchronousCollection[] = "JSSynchronousGarbageCollectForDebugging";
using SynchronousCollection = void (*)(JSContextRef);

// The engine's own answer to memory pressure: it empties the caches its
// styling, text and drawing keep, which a day's grading fills and no
// collection frees; when critical, also what it keeps only to be quick
// again. (Its two arguments are the engine's bool-sized Critical and
// Synchronous.)
constexpr char kPressureHandler[] = "_ZN3WTF21MemoryPressureHandler9singletonEv";
constexpr char kReleaseMemory[] = "_ZN3WTF21MemoryPressureHandler13releaseMemoryENS_8CriticalENS_11SynchronousE";
using PressureHandlerSingleton = void* (*)();
using ReleaseMemory = void (*)(void* handler, bool critical, bool synchronous);

struct EngineParts {
    SynchronousCollection synchronous_collection;
    PressureHandlerSingleton pressure_handler;
    ReleaseMemory release_memory;
    // The symbols not found, for the reply.
    std::vector<const char*> missing;
};

const EngineParts& engine_parts() {
    static const EngineParts parts = [] {
        EngineParts found{};
        auto look_up = [&found](const char* symbol) {
            void* part = engine_part(symbol);
            if (!part) found.missing.push_back(symbol);
            return part;
        };
        found.synchronous_collection = reinterpret_cast<SynchronousCollection>(look_up(kSynchronousCollection));
        found.pressure_handler = reinterpret_cast<PressureHandlerSingleton>(look_up(kPressureHandler));
        found.release_memory = reinterpret_cast<ReleaseMemory>(look_up(kReleaseMemory));
        return found;
    }();
    return parts;
}

void release_page_memory(bool critical) {
    const EngineParts& parts = engine_parts();
    if (parts.pressure_handler && parts.release_memory) parts.release_memory(parts.pressure_handler(), critical, true);
}

// A collection covers the whole engine of this process, which any of the
// page's contexts names. The calls that hand out the context in the form the
// engine's C interface takes are deprecated, with no replacement for that.
JSGlobalContextRef page_context(WebKitWebPage* page) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    return frame ? webkit_frame_get_javascript_global_context(frame) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void collect(WebKitWebPage* page, unsigned char release) {
    JSGlobalContextRef context = page_context(page);
    if (!context) return;
    if (const auto synchronous = engine_parts().synchronous_collection) {
        synchronous(context);
    } else {
        JSGarbageCollect(context);
    }
    if (release != scoreharbour::kCollectOnly)
        release_page_memory(release == scoreharbour::kCollectAndReleaseEverything);
    // What the collection freed through the C library goes back to the system too.
    malloc_trim(0);
}

gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    const char* name = webkit_user_message_get_name(message);
    if (!name || std::strcmp(name, scoreharbour::kCollectGarbageMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    const unsigned char release = parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_BYTE)
                                      ? g_variant_get_byte(parameters)
                                      : scoreharbour::kCollectOnly;
    collect(page, release);
    const auto& missing = engine_parts().missing;
    webkit_user_message_send_reply(
        message, webkit_user_message_new(scoreharbour::kCollectGarbageMessage,
                                         g_variant_new_strv(missing.data(), static_cast<gssize>(missing.size()))));
    return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
