/*
 * Holds the page's side of the carrier as one JavaScript text and fills in its placeholders. In
 * the page, commands and window operations go out as POST requests; a failed one throws the
 * answer's text, octet-stream answers come back as an ArrayBuffer, and others are parsed as JSON,
 * with empty text giving null. Events come the other way through __deliver, which walks a copy of
 * the listener list, so a handler may add or remove listeners meanwhile. A close request goes to
 * the close handler alone, or destroys the window when there is none.
 */
#include "platform/gtk/bridge_script.h"

namespace scoreharbour::gtk {

namespace {

// Kept small and free of page dependencies: it runs before any page script.
constexpr const char* script = R"JS((() => {
  'use strict';
  if (window.__SCOREHARBOUR__) return;
  const BASE = __BASE__;
  const LABEL = __LABEL__;
  const listeners = new Map();
  let nextListener = 1;
  let closeHandler = null;

  // Large answers come packed where the engine can unpack them: each 8 KiB
  // of an answer is one message between the engine's processes.
  const UNPACKS = typeof DecompressionStream === 'function';

  function answerText(response) {
    if (response.headers.get('x-answer-packing') !== 'deflate-raw') return response.text();
    return new Response(response.body.pipeThrough(new DecompressionStream('deflate-raw'))).text();
  }

  async function answerOf(response) {
    if (!response.ok) {
      const text = await response.text();
      throw text;
    }
    const type = response.headers.get('content-type') || '';
    if (type.startsWith('application/octet-stream')) return response.arrayBuffer();
    const text = await answerText(response);
    return text === '' ? null : JSON.parse(text);
  }

  async function post(path, init) {
    let response;
    try {
      const headers = UNPACKS ? Object.assign({ 'x-accept-packing': 'deflate-raw' }, init.headers) : init.headers;
      response = await fetch(BASE + path, Object.assign({ method: 'POST', cache: 'no-store' }, init, { headers }));
    } catch (error) {
      throw 'Could not reach the ScoreHarbour host: ' + String(error && error.message || error);
    }
    return answerOf(response);
  }

  function invoke(command, args) {
    return post('command/' + encodeURIComponent(command), {
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(args === undefined ? {} : args),
    });
  }

  async function invokeRaw(command, body, headers) {
    const encoded = { 'content-type': 'application/octet-stream' };
    for (const [name, value] of Object.entries(headers || {})) {
      encoded[name] = encodeURIComponent(String(value));
    }
    // The engine cannot stream a Blob into a request of our scheme: send its bytes.
    const bytes = body instanceof Blob ? await body.arrayBuffer() : body;
    return post('command/' + encodeURIComponent(command), { headers: encoded, body: bytes });
  }

  function windowCall(operation, args) {
    return post('window/' + encodeURIComponent(operation), {
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(Object.assign({ label: LABEL }, args || {})),
    });
  }

  function listen(event, handler) {
    const id = nextListener++;
    listeners.set(id, { event, handler });
    return id;
  }

  function unlisten(id) {
    listeners.delete(id);
  }

  // Called by the host with the event's name and its payload as JSON text.
  function deliver(event, payloadText) {
    let payload = null;
    try { payload = JSON.parse(payloadText); } catch (error) { return; }
    if (event === 'window-close-requested') {
      if (closeHandler) {
        Promise.resolve().then(closeHandler).catch((error) => console.error('close request failed', error));
      } else {
        windowCall('window:destroy').catch(() => {});
      }
      return;
    }
    for (const { event: name, handler } of Array.from(listeners.values())) {
      if (name !== event) continue;
      try { handler(payload); } catch (error) { console.error('event handler failed', error); }
    }
  }

  const windowOps = Object.freeze({
    setTitle: (title) => windowCall('window:set_title', { title: String(title) }).then(() => undefined),
    show: () => windowCall('window:show').then(() => undefined),
    setFocus: () => windowCall('window:set_focus').then(() => undefined),
    destroy: () => windowCall('window:destroy').then(() => undefined),
    onCloseRequested: async (handler) => {
      closeHandler = handler;
      await windowCall('event:listen', { event: 'window-close-requested' });
      return () => {
        if (closeHandler !== handler) return;
        closeHandler = null;
        windowCall('event:unlisten', { event: 'window-close-requested' }).catch(() => {});
      };
    },
    call: (operation, args) => {
      const name = String(operation);
      return windowCall(name.includes(':') ? name : 'window:' + name, args);
    },
  });

  const bridge = { invoke, invokeRaw, listen, unlisten, window: windowOps, __deliver: deliver };
  __BENCHMARK__
  Object.defineProperty(window, '__SCOREHARBOUR__', {
    value: Object.freeze(bridge),
    writable: false,
    configurable: false,
  });
})();
)JS";

// Makes a JavaScript string literal of the text, its double quotes included, so a placeholder in
// the script stands without quotes. Only quotes and backslashes are escaped: a"b\c becomes
// "a\"b\\c". The text must therefore hold no line breaks, which would end the literal early.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Replaces the first occurrence only, which is enough because each placeholder stands once in the
// script. A second use of one would need a loop here. When `from` is not found the text stays as
// it is, with no sign to the caller.
void replace(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

// Works on a copy, so the constant script can be filled in again with other values. `command_base`
// must end with its slash, because the script joins "command/" or "window/" straight on to it. In
// a page that already has the bridge the script returns at once, so running it again there keeps
// the listeners already registered.
std::string bridge_script(const std::string& command_base, const std::string& window_label) {
    std::string text = script;
    replace(text, "__BASE__", quoted(command_base));
    replace(text, "__LABEL__", quoted(window_label));
#ifdef SCOREHARBOUR_TEST_SEAMS
    // The benchmarks' switches, which only a test build's page has: one run measures both ways.
    replace(text, "__BENCHMARK__", "bridge.benchmark = { keepPageAtNew: false };");
#else
    // The placeholder has to go in this build too: left in, it would be an undeclared name, and
    // the script would throw before it defines the bridge. It stands before Object.freeze because
    // a frozen bridge takes no new property.
    replace(text, "__BENCHMARK__", "");
#endif
    return text;
}

}  // namespace scoreharbour::gtk
