// Grader comments are rich text (the editor's HTML), while older sessions,
// pasted text and comment-bank entries are plain text. Every reader goes
// through these rules: telling the two apart, plain text to HTML and back,
// the empty test, and the one sanitiser a comment passes before it is put
// into a report or onto the clipboard. Untrusted HTML is only ever parsed in
// an inert document (DOMPurify's own, or a DOMParser document).

import DOMPurify from "dompurify";

import { isAllowedImageSource, isAllowedLinkAddress } from "./editorHtml";
import { escapeHtml } from "../text/escapeHtml";
import { stringOf } from "../json/jsonValue";

export { escapeHtml };

const COMMENT_TAG = /<\/?(?:p|br|ul|ol|li|strong|b|em|i|u|s|strike|del|h[1-6]|span|div|blockquote|a|img|code|pre|hr)\b[^>]*>/i;
const TRAILING_EMPTY_PARAGRAPHS = /(?:<p\b[^>]*>(?:\s|&nbsp;|<br\s*\/?>)*<\/p>\s*)+$/i;
const BULLET_LINE = /^\s*[•\-*]\s+(\S.*)$/;
const NUMBERED_LINE = /^\s*\d+[.)]\s+(\S.*)$/;
const LEADING_BULLET = /^\s*[•\-*]\s*/;


export function isCommentHtml(text: unknown): boolean {
  return COMMENT_TAG.test(stringOf(text));
}

export function cutTrailingEmptyParagraphs(html: string): string {
  return html.replace(TRAILING_EMPTY_PARAGRAPHS, "");
}

/** Plain text as paragraphs, with "-", "*" or "•" lines as a bulleted list and "1." or "1)" lines as a numbered one. */
export function plainTextToHtml(text: unknown): string {
  const lines = stringOf(text).replace(/\r\n?/g, "\n").split("\n");
  let html = "";
  let open: "ul" | "ol" | null = null;
  const close = (): void => {
    if (open !== null) html += `</${open}>`;
    open = null;
  };
  for (const line of lines) {
    const bullet = BULLET_LINE.exec(line);
    const numbered = bullet === null ? NUMBERED_LINE.exec(line) : null;
    const kind = bullet !== null ? "ul" : numbered !== null ? "ol" : null;
    if (kind !== null) {
      if (open !== kind) {
        close();
        html += `<${kind}>`;
        open = kind;
      }
      html += `<li><p>${escapeHtml((bullet ?? numbered)?.[1]?.trim() ?? "")}</p></li>`;
      continue;
    }
    close();
    if (line.trim() !== "") html += `<p>${escapeHtml(line.trim())}</p>`;
  }
  close();
  return html;
}

export function commentToHtml(comment: unknown): string {
  const text = stringOf(comment);
  if (text === "") return "";
  return isCommentHtml(text) ? text : plainTextToHtml(text);
}

export function isEmptyComment(comment: unknown): boolean {
  const text = stringOf(comment);
  if (text === "") return true;
  if (!isCommentHtml(text)) return text.trim() === "";
  if (/<img\b/i.test(text)) return false;
  return text.replace(/<[^>]*>/g, "").replace(/&nbsp;/gi, " ").trim() === "";
}

/** An inert document holding the HTML as its body, or null where there is no parser. */
function parseBody(html: string): HTMLElement | null {
  if (typeof DOMParser === "undefined") return null;
  try {
    return new DOMParser().parseFromString(`<!DOCTYPE html><html><head></head><body>${html}</body></html>`, "text/html").body;
  } catch {
    return null;
  }
}

const BLOCKS = new Set(["P", "DIV", "H1", "H2", "H3", "H4", "H5", "H6", "BLOCKQUOTE", "PRE"]);
const collapse = (text: string): string => text.replace(/\s+/g, " ").trim();

function listStart(list: Element): number {
  const start = Number.parseInt(list.getAttribute("start") ?? "", 10);
  return Number.isFinite(start) && start !== 0 ? start : 1;
}

/** The plain text of an element walked as lines, lists as "• " and "<n>. " lines indented two blanks per level. */
function plainLines(root: Node, depth: number, out: string[], skipLists = false): void {
  let buffer = "";
  const endLine = (): void => {
    const line = collapse(buffer);
    if (line !== "") out.push(`${"  ".repeat(depth)}${line}`);
    buffer = "";
  };
  const walk = (node: Node): void => {
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType === Node.TEXT_NODE) {
        buffer += child.textContent ?? "";
        continue;
      }
      if (!(child instanceof Element)) continue;
      const tag = child.tagName;
      if (tag === "BR") endLine();
      else if (tag === "UL" || tag === "OL") {
        endLine();
        if (!skipLists) writeList(child, depth, out);
      } else if (BLOCKS.has(tag)) {
        endLine();
        plainLines(child, depth, out, skipLists);
      } else walk(child);
    }
  };
  walk(root);
  endLine();
}

/** Lists inside an item whose nearest enclosing list is `list`. */
function nestedLists(item: Element, list: Element): Element[] {
  return Array.from(item.querySelectorAll("ul, ol")).filter((nested) => nested.parentElement?.closest("ul, ol") === list);
}

function writeList(list: Element, depth: number, out: string[]): void {
  const ordered = list.tagName === "OL";
  const start = listStart(list);
  const items = Array.from(list.children).filter((child) => child.tagName === "LI");
  items.forEach((item, position) => {
    const own: string[] = [];
    plainLines(item, 0, own, true);
    const text = own.map((line) => line.trim()).join(" ");
    out.push(`${"  ".repeat(depth)}${ordered ? `${start + position}. ` : "• "}${text}`);
    for (const nested of nestedLists(item, list)) writeList(nested, depth + 1, out);
  });
}

export function commentPlainText(comment: unknown): string {
  const text = stringOf(comment);
  if (text === "") return "";
  if (!isCommentHtml(text)) return text;
  const body = parseBody(text);
  if (body === null) return collapse(text.replace(/<[^>]*>/g, " "));
  const lines: string[] = [];
  plainLines(body, 0, lines);
  return lines.join("\n").trim();
}

/** The comment with `change` applied to each non-blank piece of its text; tags and attributes stay. */
export function mapCommentText(comment: unknown, change: (text: string) => string): string {
  const text = stringOf(comment);
  if (text === "") return "";
  if (!isCommentHtml(text)) return change(text);
  const body = parseBody(text);
  if (body === null) return text;
  const walker = body.ownerDocument.createTreeWalker(body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const content = node.textContent ?? "";
    if (content.trim() === "") continue;
    const lead = /^\s*/.exec(content)?.[0] ?? "";
    const trail = /\s*$/.exec(content)?.[0] ?? "";
    node.textContent = `${lead}${change(content.trim())}${trail}`;
  }
  return body.innerHTML;
}

// ---- the sanitiser ----

const TABLE_TAGS = ["table", "caption", "colgroup", "col", "thead", "tbody", "tfoot", "tr", "th", "td"];
const KEPT_TAGS = ["p", "br", "strong", "b", "em", "i", "u", "s", "strike", "del", "ul", "ol", "li", "h1", "h2", "h3", "h4", "blockquote", "span", "a", "code", "pre", "hr", "img"];
const DROPPED_WITH_CONTENT = ["script", "style", "iframe", "object", "embed", "link", "meta", "svg", "math", "form", "template"];
const ALIGNMENT = /(?:^|;)\s*text-align\s*:\s*(left|center|right|justify)\s*(?:;|$)/i;
const IMAGE_STYLE = "max-width: 100%; height: auto;";

// An own instance: these hooks must not reach the editor's.
const purifier = DOMPurify(window);
purifier.addHook("uponSanitizeElement", (node, data) => {
  if (data.tagName !== "img" || !(node instanceof Element)) return;
  if (!isAllowedImageSource(node.getAttribute("src") ?? "")) node.remove();
});
purifier.addHook("afterSanitizeAttributes", (node) => {
  if (!(node instanceof Element)) return;
  const tag = node.tagName;
  const kept: [string, string][] = [];
  const align = ALIGNMENT.exec(node.getAttribute("style") ?? "")?.[1];
  if (align !== undefined) kept.push(["style", `text-align: ${align.toLowerCase()}`]);
  if (tag === "A") {
    const href = (node.getAttribute("href") ?? "").trim();
    if (href !== "" && isAllowedLinkAddress(href)) kept.push(["href", href], ["target", "_blank"], ["rel", "noopener noreferrer"]);
  } else if (tag === "IMG") {
    kept.push(["src", (node.getAttribute("src") ?? "").trim()]);
    const alt = node.getAttribute("alt");
    if (alt !== null) kept.push(["alt", alt]);
    kept.push(["style", IMAGE_STYLE]);
  } else if (tag === "OL") {
    const start = node.getAttribute("start");
    if (start !== null && /^\d+$/.test(start)) kept.push(["start", start]);
  } else if (tag === "TD" || tag === "TH") {
    for (const name of ["colspan", "rowspan"]) {
      const span = node.getAttribute(name);
      if (span !== null && /^\d{1,3}$/.test(span)) kept.push([name, span]);
    }
  }
  for (const name of node.getAttributeNames()) node.removeAttribute(name);
  for (const [name, value] of kept) node.setAttribute(name, value);
});

export interface SanitizeOptions {
  /** Tables kept too (assignment descriptions carry them; comments do not). */
  tables?: boolean;
}

/** What an assignment's rich fields keep: tables too, which descriptions imported from documents bring. */
export const ASSIGNMENT_FIELD_HTML: Readonly<SanitizeOptions> = Object.freeze({ tables: true });

/** HTML reduced to the kept tags, links, pictures and alignments (and tables when asked). */
export function sanitizeRichHtml(html: string, options: SanitizeOptions = {}): string {
  if (!purifier.isSupported) return escapeHtml(commentPlainText(html)).replace(/\n/g, "<br>");
  return purifier.sanitize(html, {
    ALLOWED_TAGS: options.tables === true ? [...KEPT_TAGS, ...TABLE_TAGS] : KEPT_TAGS,
    ALLOWED_ATTR: ["style", "href", "target", "rel", "src", "alt", "start", ...(options.tables === true ? ["colspan", "rowspan"] : [])],
    FORBID_CONTENTS: DROPPED_WITH_CONTENT,
    KEEP_CONTENT: true,
    ALLOW_DATA_ATTR: false,
  });
}

/** The comment as HTML that may go into a report: only the kept tags, links, pictures and alignments; "" for an empty comment. */
export function commentHtml(comment: unknown): string {
  if (isEmptyComment(comment)) return "";
  return sanitizeRichHtml(commentToHtml(comment));
}

/** The comment with a comment-bank entry added as a bullet: into its closing list, else as a new list. */
export function appendBankComment(comment: unknown, entry: unknown): string {
  const text = stringOf(entry).replace(LEADING_BULLET, "").trim();
  const current = stringOf(comment);
  if (text === "") return current;
  const item = `<li><p>${escapeHtml(text)}</p></li>`;
  const html = isEmptyComment(current) ? "" : cutTrailingEmptyParagraphs(commentToHtml(current).trim());
  if (/<\/ul>$/i.test(html)) return `${html.slice(0, -"</ul>".length)}${item}</ul>`;
  return `${html}<ul>${item}</ul>`;
}

/** Comments in reports sit inside elements of class "comment-html". */
export const COMMENT_HTML_CSS = `
.comment-html { font-size: 0.85em; line-height: 1.4; overflow-wrap: anywhere; word-break: break-word; }
.feedback-section .comment-html { font-size: 1em; line-height: 1.5; }
.comment-html p { margin: 0 0 4px; }
.comment-html > :last-child { margin-bottom: 0; }
.comment-html ul { list-style: disc; margin: 0 0 4px; padding-left: 1.4em; }
.comment-html ol { list-style: decimal; margin: 0 0 4px; padding-left: 1.6em; }
.comment-html li p { margin: 0; }
.comment-html h1, .comment-html h2, .comment-html h3, .comment-html h4 { font-size: 1.05em; font-weight: bold; margin: 0 0 4px; }
.comment-html blockquote { border-left: 3px solid #d1d5db; margin: 0 0 4px; padding-left: 10px; color: #4b5563; }
.comment-html a { color: #2563eb; text-decoration: underline; }
.comment-html img { max-width: 100%; height: auto; }
`;
