// One rule for a video link's address, shared by the page's list and the
// report: an address without a scheme is read as a web address, and only the
// link schemes the editor allows are live.

import { isAllowedLinkAddress } from "./editorHtml";

/** The link as stored: trimmed, with "https://" in front when it names no scheme. */
export function videoAddress(typed: string): string {
  const address = typed.trim();
  if (address === "" || /^[a-z][a-z0-9+.-]*:/i.test(address)) return address;
  return `https://${address}`;
}

/** The address a stored link opens, or null when it is shown as plain text. */
export function liveVideoAddress(stored: string): string | null {
  const address = videoAddress(stored);
  return isAllowedLinkAddress(address) ? address : null;
}
