// A report leaves the program as a file anyone may open in a browser, where
// the program's own policy no longer guards it. So each saved or printed HTML
// document carries a policy of its own: it fetches nothing (a picture from the
// web kept in a comment or rubric cell would be a tracking beacon), submits
// nothing, and runs only the program's own scripts. The pictures, logo and
// font the program puts into a report are data URLs and still show.

const OWN_SCRIPTS = new Set<string>();

/** A script element of the program's own; only scripts written through here run in a saved report. */
export function ownScriptHtml(code: string): string {
  OWN_SCRIPTS.add(code);
  return `<script>${code}</script>`;
}

/** The policy of a report document; `nonce` lets the program's own scripts run. */
export function reportPolicy(nonce: string | null): string {
  return [
    "default-src 'none'",
    "img-src data:",
    "font-src data:",
    "style-src 'unsafe-inline'",
    nonce === null ? "script-src 'none'" : `script-src 'nonce-${nonce}'`,
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}

function randomNonce(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return [...bytes].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

const POLICY_META = /<meta\s+http-equiv=["']?content-security-policy["']?[^>]*>/gi;
const HEAD = /<head\b[^>]*>/i;
const HTML = /<html\b[^>]*>/i;

/**
 * The document with its own policy as the first element of its head (any
 * policy it carried before is replaced); the program's own scripts get the
 * policy's nonce. `asWritten` gives a script's code as the document holds it.
 */
function placePolicy(html: string, makeNonce: () => string, asWritten: (code: string) => string): string {
  let out = html.replace(POLICY_META, "");
  let nonce: string | null = null;
  for (const own of OWN_SCRIPTS) {
    const code = asWritten(own);
    const element = `<script>${code}</script>`;
    if (!out.includes(element)) continue;
    nonce ??= makeNonce();
    out = out.split(element).join(`<script nonce="${nonce}">${code}</script>`);
  }
  const meta = `<meta http-equiv="Content-Security-Policy" content="${reportPolicy(nonce)}">`;
  const head = HEAD.exec(out);
  if (head !== null) return out.slice(0, head.index + head[0].length) + meta + out.slice(head.index + head[0].length);
  const root = HTML.exec(out);
  if (root !== null) return `${out.slice(0, root.index + root[0].length)}<head>${meta}</head>${out.slice(root.index + root[0].length)}`;
  return meta + out;
}

/** A document's text with its own policy put first. */
export function withReportPolicy(html: string, makeNonce: () => string = randomNonce): string {
  return placePolicy(html, makeNonce, (code) => code);
}

// Bytes as a text of one character per byte (U+0000 to U+00FF), and back: a
// file read so keeps every byte, whatever its encoding, and the markup the
// policy looks for is ASCII in every encoding a browser reads a report in.
const CHUNK = 0x8000;
function byteText(bytes: Uint8Array): string {
  let text = "";
  for (let start = 0; start < bytes.length; start += CHUNK) text += String.fromCharCode(...bytes.subarray(start, start + CHUNK));
  return text;
}
function textBytes(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let index = 0; index < text.length; index += 1) bytes[index] = text.charCodeAt(index);
  return bytes;
}

/** An HTML file's bytes with its own policy put first, every other byte kept as given; the program's scripts are found in their UTF-8 form. */
export function withReportPolicyBytes(bytes: Uint8Array, makeNonce: () => string = randomNonce): Uint8Array {
  const encoder = new TextEncoder();
  return textBytes(placePolicy(byteText(bytes), makeNonce, (code) => byteText(encoder.encode(code))));
}

/** Whether a file of this name is an HTML document a browser opens. */
export const isHtmlFileName = (fileName: string): boolean => /\.html?$/i.test(fileName);
