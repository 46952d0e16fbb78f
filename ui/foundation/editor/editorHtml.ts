// What the rich-text editor lets in: link addresses, image sources and HTML
// from outside (loaded from documents, pasted), filtered to one allow-list.

import DOMPurify from "dompurify";

// No blanks or control characters inside: they hide another scheme ("java\nscript:").
// eslint-disable-next-line no-control-regex
const LINK_ADDRESS = /^(?:https?|mailto):[^\s\u0000-\u001f]+$/i;
// eslint-disable-next-line no-control-regex
const WEB_IMAGE = /^https?:[^\s\u0000-\u001f]+$/i;
const DATA_IMAGE = /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/=\s]*$/i;

/** Links may go to web pages (http:, https:) and mail addresses (mailto:) only. */
export function isAllowedLinkAddress(address: string): boolean {
  return LINK_ADDRESS.test(address.trim());
}

/** Images may come from the web (http:, https:) or be embedded (data:image/…;base64). */
export function isAllowedImageSource(source: string): boolean {
  const trimmed = source.trim();
  return WEB_IMAGE.test(trimmed) || DATA_IMAGE.test(trimmed);
}

export const LINK_REFUSED = "Links can only go to web pages (http: or https:) or mail addresses (mailto:).";
export const IMAGE_REFUSED = "Pictures can only come from web addresses (http: or https:) or be embedded images (data:image/…;base64).";

// An own instance, so the hooks below touch no other user of the library.
const purifier = DOMPurify(window);
purifier.addHook("uponSanitizeElement", (node, data) => {
  if (data.tagName !== "img" || !(node instanceof Element)) return;
  if (!isAllowedImageSource(node.getAttribute("src") ?? "")) node.remove();
});
purifier.addHook("afterSanitizeAttributes", (node) => {
  if (node.nodeName !== "A") return;
  const href = node.getAttribute("href");
  if (href !== null && !isAllowedLinkAddress(href)) node.removeAttribute("href");
});

/** HTML from outside made safe for the editor: no scripts or handlers, links and pictures within the allow-list. */
export function sanitizeEditorHtml(html: string): string {
  return purifier.sanitize(html, { FORBID_TAGS: ["style", "form", "input", "button", "textarea", "select"], FORBID_ATTR: ["srcset"] });
}
