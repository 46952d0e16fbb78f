// The page's own files, served from the embedded table.

#include "embed/embedded_files.h"
#include "platform/carrier_address.h"
#include "platform/gtk/gtk_host_state.h"

namespace scoreharbour::gtk {

// Answers a scheme request with the given bytes, status and headers. The caller keeps its own
// reference to the bytes; the stream takes another, so the caller may drop its one on return
// although WebKit reads the stream later. Headers are appended, not replaced, so a Content-Type
// among them would be sent twice.
void finish_request(WebKitURISchemeRequest* request, guint status, const char* content_type, GBytes* bytes,
                    const ResponseHeaders& headers) {
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    g_autoptr(WebKitURISchemeResponse) response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type);
    // The headers replace the response's own, so the type goes in them too.
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(soup_headers, "Content-Type", content_type);
    for (const auto& [name, value] : headers) soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
}

namespace {

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, code, message);
    webkit_uri_scheme_request_finish_error(request, error);
}

}  // namespace

// Only the configured page host is served: an address that does not parse or names another host
// ends as not found before the table is asked. A path the table cannot serve fails with the
// table's own message.
void serve_page_file(WebKitURISchemeRequest* request, gpointer data) {
    auto* state = static_cast<State*>(data);
    auto address = platform::parse_scheme_address(webkit_uri_scheme_request_get_uri(request));
    if (!address || address->host != state->config->page_host) {
        finish_with_error(request, G_IO_ERROR_NOT_FOUND, "Not part of the application");
        return;
    }
    auto file = embed::serve(embed::interface_files(), address->path);
    if (!file) {
        finish_with_error(request, G_IO_ERROR_FAILED, file.error().c_str());
        return;
    }
    // The bytes are not copied again: the vector moves to the heap and the GBytes points into it.
    // The free function gets the vector itself, not its data, and deletes it when the last
    // reference goes, which may be after this function has returned.
    auto* owned = new std::vector<std::uint8_t>(std::move(file->bytes));
    g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, owned);
    finish_request(request, 200, file->content_type.c_str(), bytes,
                   {{"Content-Security-Policy", state->config->security.content_security_policy},
                    {"Cache-Control", "no-cache"},
                    {"X-Content-Type-Options", "nosniff"}});
}

}  // namespace scoreharbour::gtk
