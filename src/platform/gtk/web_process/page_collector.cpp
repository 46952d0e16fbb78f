// Loaded by WebKit into the web process. The script engine leaves what one
// student's page made and dropped for a full collection that, between the
// grader's presses, rarely comes; the window asks for one here while the page
// is quiet, so the dead objects and the page elements they hold are given
// back between students instead of piling up until memory runs short.

#include <JavaScriptCore/JavaScript.h>
#include <malloc.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>

#include "platform/gtk/web_process/page_collector_message.h"

// A synchronous full collection; the engine exports it for its own tools but
// declares it in no installed header. Weak, so an engine without it falls
// back to the public call, which only hastens the next full collection.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef) __attribute__((weak));

namespace {

// A collection covers the whole engine of this process, which any of the
// page's contexts names. The calls that hand out the context in the form the
// engine's C interface takes are deprecated, with no replacement for that.
JSGlobalContextRef page_context(WebKitWebPage* page) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    return frame ? webkit_frame_get_javascript_global_context(frame) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void collect(WebKitWebPage* page) {
    JSGlobalContextRef context = page_context(page);
    if (!context) return;
    if (JSSynchronousGarbageCollectForDebugging) {
        JSSynchronousGarbageCollectForDebugging(context);
    } else {
        JSGarbageCollect(context);
    }
    // What the collection freed through the C library goes back to the system too.
    malloc_trim(0);
}

gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    const char* name = webkit_user_message_get_name(message);
    if (!name || std::strcmp(name, scoreharbour::kCollectGarbageMessage) != 0) return FALSE;
    collect(page);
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
