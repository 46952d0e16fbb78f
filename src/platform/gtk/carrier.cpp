// Commands and window operations from the page: the command name (or the
// operation) in the path, the arguments in the body, the answer in the
// response.

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/answer_packing.h"
#include "platform/carrier_address.h"
#include "platform/gtk/gtk_host_state.h"
#include "platform/window_operations.h"

namespace scoreharbour::gtk {

// Compact JSON with non-ASCII characters left as they are. Invalid UTF-8 becomes the replacement
// character, where the library's default handler would throw.
std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

void finish_text(WebKitURISchemeRequest* request, guint status, const char* content_type, const std::string& text,
                 const ResponseHeaders& headers) {
    // Copies the text, so the caller's string may go once this returns.
    g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
    finish_request(request, status, content_type, bytes, headers);
}

// A request body in the making. Bodies are read asynchronously: a Blob body
// is streamed from another process, and a blocking read on the main thread
// would wait on the very loop that has to deliver it.
struct BodyRead {
    // Holds a reference of its own, as the read goes on after the scheme callback has returned.
    GObjectRef<WebKitURISchemeRequest> request;
    GObjectRef<GInputStream> stream;
    Bytes body;
    std::function<void(WebKitURISchemeRequest*, Bytes)> done;
};

// Declared ahead because on_chunk and read_next_chunk start each other in turn.
void read_next_chunk(BodyRead* read);

// Collects one chunk and asks for the next. An empty chunk marks the end of the stream, and the
// collected body is then handed to `done`.
void on_chunk(GObject* source, GAsyncResult* result, gpointer data) {
    auto* read = static_cast<BodyRead*>(data);
    g_autoptr(GBytes) chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr);
    gsize size = 0;
    const auto* bytes = chunk ? static_cast<const std::uint8_t*>(g_bytes_get_data(chunk, &size)) : nullptr;
    if (size > 0) {
        read->body.insert(read->body.end(), bytes, bytes + size);
        read_next_chunk(read);
        return;
    }
    // Takes back the pointer that travelled through the callbacks. It is freed, with its reference
    // to the request, when `done` returns, so a `done` that answers later must take its own
    // reference.
    std::unique_ptr<BodyRead> finished(read);
    finished->done(finished->request.get(), std::move(finished->body));
}

void read_next_chunk(BodyRead* read) {
    // One read is under way at a time, for up to 256 KiB: a body of 600 KiB takes at least three,
    // then an empty one.
    g_input_stream_read_bytes_async(read->stream.get(), 256 * 1024, G_PRIORITY_DEFAULT, nullptr, on_chunk, read);
}

// Without a body `done` runs before this returns; otherwise it runs later, from the main loop.
void read_body(WebKitURISchemeRequest* request, std::function<void(WebKitURISchemeRequest*, Bytes)> done) {
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (!stream) {
        done(request, {});
        return;
    }
    // The request is only borrowed from the caller, and GObjectRef takes over a reference without
    // adding one. The stream already came with a reference for us.
    g_object_ref(request);
    read_next_chunk(new BodyRead{GObjectRef<WebKitURISchemeRequest>(request), GObjectRef<GInputStream>(stream), {},
                                 std::move(done)});
}

// Keys are lower-cased because the lookups for "content-type" and the packing header are exact.
// When a name comes twice, the later value stays.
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

// The page's origin is not the carrier's, so the engine hides answers from it without these. The
// packing header must be exposed: otherwise the bridge reads null for it and parses packed bytes
// as JSON.
ResponseHeaders cors_headers(const State& state) {
    return {{"Access-Control-Allow-Origin", state.config->page_origin()},
            {"Access-Control-Allow-Methods", "POST, OPTIONS"},
            {"Access-Control-Allow-Headers", "*"},
            {"Access-Control-Expose-Headers", std::string("Content-Type, ") + platform::kPackingHeader},
            {"Cache-Control", "no-store"}};
}

// The status and content type tell the bridge what to do: 400 makes it throw the text,
// octet-stream gives bytes, and JSON is parsed. Only JSON is ever packed.
void answer_outcome(State& state, WebKitURISchemeRequest* request, const CommandOutcome& outcome, bool page_unpacks) {
    auto headers = cors_headers(state);
    if (!outcome) {
        finish_text(request, 400, "text/plain; charset=utf-8", outcome.error(), headers);
        return;
    }
    if (const auto* raw = std::get_if<RawAnswer>(&outcome.value())) {
        g_autoptr(GBytes) bytes = g_bytes_new(raw->bytes.data(), raw->bytes.size());
        finish_request(request, 200, "application/octet-stream", bytes, headers);
        return;
    }
    std::string text = answer_text(std::get<OrderedJson>(outcome.value()));
    if (auto packed = page_unpacks ? platform::packed_answer(text) : std::nullopt) {
        // Set only together with the packed body, since the bridge unpacks on this header alone.
        headers.emplace_back(platform::kPackingHeader, platform::kPacking);
        text = std::move(*packed);
    }
    finish_text(request, 200, "application/json", text, headers);
}

}  // namespace

void carry_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* state = static_cast<State*>(data);
    note_page_activity(*state);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    // The engine's preflight question, answered before the path is looked at: it runs no command.
    if (method && std::strcmp(method, "OPTIONS") == 0) {
        finish_text(request, 204, "text/plain", "", cors_headers(*state));
        return;
    }
    auto address = platform::parse_scheme_address(webkit_uri_scheme_request_get_uri(request));
    auto target = address ? platform::parse_carrier_path(address->path) : std::nullopt;
    // Decoding can yield any bytes: "/command/%FF" parses, but its name is not UTF-8 and is
    // refused here.
    if (!target || !g_utf8_validate(target->name.data(), static_cast<gssize>(target->name.size()), nullptr)) {
        answer_outcome(*state, request, fail("The request does not name a command."), false);
        return;
    }
    Headers headers = read_headers(request);
    // Worked out now, because the headers are moved into the command before the answer exists.
    const bool unpacks = platform::page_unpacks(headers);
    read_body(request, [state, unpacks, target = *target, headers = std::move(headers)](
                           WebKitURISchemeRequest* request, Bytes body) mutable {
        // A window operation is answered before this callback returns, so it needs no further
        // reference to the request.
        if (target.kind == platform::CarrierTarget::Kind::WindowOperation) {
            answer_outcome(*state, request,
                           platform::run_window_operation(*state->main_window, *state->config, target.name, headers,
                                                          body),
                           unpacks);
            return;
        }
        CommandRequest command;
        command.name = target.name;
        auto type = headers.find("content-type");
        // Compared by its start, so that parameters after the type do no harm. This must come
        // before the headers are moved away below.
        command.raw = type != headers.end() && type->second.starts_with("application/octet-stream");
        command.body = std::move(body);
        command.headers = std::move(headers);
        // The command may be answered after this callback has ended and the body reader's
        // reference is gone. The responder gives this one back, so it must be called exactly once.
        g_object_ref(request);
        state->hooks.on_command(std::move(command), [state, request, unpacks](CommandOutcome outcome) {
            GObjectRef<WebKitURISchemeRequest> held(request);  // the reference taken above, until answered
            answer_outcome(*state, request, outcome, unpacks);
        });
    });
}

}  // namespace scoreharbour::gtk
