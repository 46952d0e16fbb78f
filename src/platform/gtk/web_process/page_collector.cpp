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

#include "platform/gtk/web_process/page_collector_message.h"

// A synchronous full collection; the engine exports it for its own tools but
// declares it in no installed header. Weak, so an engine without it falls
// back to the public call, which only hastens the next full collection.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef) __attribute__((weak));

namespace {

// The engine's own answer to memory pressure that is not yet critical: it
// empties the caches its styling, text and drawing keep, which a day's
// grading fills and no collection frees. Declared in no installed header, so
// it is looked up by its symbol: an engine where it is missing or has changed
// goes without. (Its two arguments are the engine's bool-sized Critical and
// Synchronous.)
using PressureHandlerSingleton = void* (*)();
using ReleaseMemory = void (*)(void* handler, bool critical, bool synchronous);

void release_page_caches() {
    static const auto singleton =
        reinterpret_cast<PressureHandlerSingleton>(dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler9singletonEv"));
    static const auto release = reinterpret_cast<ReleaseMemory>(
        dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler13releaseMemoryENS_8CriticalENS_11SynchronousE"));
    if (singleton && release) release(singleton(), false, true);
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

void collect(WebKitWebPage* page, bool release_caches) {
    JSGlobalContextRef context = page_context(page);
    if (!context) return;
    if (JSSynchronousGarbageCollectForDebugging) {
        JSSynchronousGarbageCollectForDebugging(context);
    } else {
        JSGarbageCollect(context);
    }
    if (release_caches) release_page_caches();
    // What the collection freed through the C library goes back to the system too.
    malloc_trim(0);
}

gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    const char* name = webkit_user_message_get_name(message);
    if (!name || std::strcmp(name, scoreharbour::kCollectGarbageMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    const bool release_caches = parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_BOOLEAN) &&
                                g_variant_get_boolean(parameters);
    collect(page, release_caches);
    webkit_user_message_send_reply(message, webkit_user_message_new(scoreharbour::kCollectGarbageMessage, nullptr));
    return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
