// Lives here, not with `escapeHtml`: `text` may import no other folder, and
// this is the lowest folder that may import both `json` and `text`.

import { textOf } from "../json/jsonValue";
import { escapeHtml } from "../text/escapeHtml";

/** A value read as `textOf` reads it, escaped for report markup. */
export function escapedText(value: unknown): string {
  return escapeHtml(textOf(value));
}
