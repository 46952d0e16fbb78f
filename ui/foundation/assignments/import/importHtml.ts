// Web pages and text files turned into an assignment description. Pages are
// parsed in an inert document (nothing in them runs or loads) and rewritten
// tag by tag from an allow-list.

export const ALLOWED_IMPORT_TAGS: ReadonlySet<string> = new Set([
  "P", "H1", "H2", "H3", "H4", "UL", "OL", "LI", "STRONG", "B", "EM", "I", "U", "A", "BR",
  "TABLE", "THEAD", "TBODY", "TR", "TH", "TD", "BLOCKQUOTE",
]);

const DROPPED_WITH_CONTENT: ReadonlySet<string> = new Set(["SCRIPT", "STYLE", "HEAD", "NOSCRIPT", "TEMPLATE", "IFRAME", "OBJECT"]);
const BLOCKS_ENDING_A_LINE: ReadonlySet<string> = new Set(["DIV", "SECTION", "ARTICLE", "MAIN"]);
const LINK_SCHEME = /^(?:https?|mailto):/i;

export function escapeImportText(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

const collapse = (text: string): string => text.replace(/\s+/gu, " ").trim();

/** The file name without its last extension, "_" runs as blanks. */
export function cleanFileName(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  const stem = dot > 0 ? fileName.slice(0, dot) : fileName;
  return stem.replace(/_+/g, " ").trim();
}

function sanitizeChildren(node: Node): string {
  let html = "";
  node.childNodes.forEach((child) => {
    html += sanitizeNode(child);
  });
  return html;
}

function sanitizeNode(node: Node): string {
  if (node.nodeType === 3) return escapeImportText(node.nodeValue ?? "");
  if (node.nodeType !== 1) return "";
  const element = node as Element;
  const tag = element.tagName.toUpperCase();
  if (DROPPED_WITH_CONTENT.has(tag)) return "";
  if (!ALLOWED_IMPORT_TAGS.has(tag)) return sanitizeChildren(element) + (BLOCKS_ENDING_A_LINE.has(tag) ? "\n" : "");
  if (tag === "BR") return "<br>";
  const name = tag === "B" ? "strong" : tag === "I" ? "em" : tag.toLowerCase();
  let open = `<${name}>`;
  if (tag === "A") {
    const href = (element.getAttribute("href") ?? "").trim();
    open = LINK_SCHEME.test(href) ? `<a href="${escapeImportText(href)}">` : "<a>";
  }
  return `${open}${sanitizeChildren(element)}</${name}>`;
}

export interface TitledDescription {
  title: string;
  description: string;
}

/** A web page's title (its first heading, else its title, else the file name) and its body as allowed HTML. */
export function htmlToAssignment(html: string, fileName: string): TitledDescription {
  const document = new DOMParser().parseFromString(html, "text/html");
  const body = document.body;
  const heading = body.querySelector("h1") ?? body.querySelector("h2");
  const title = collapse(heading?.textContent ?? "") || collapse(document.title) || collapse(cleanFileName(fileName));
  heading?.remove();
  const description = sanitizeChildren(body).replace(/\n{2,}/g, "\n").trim();
  return { title, description };
}

const HEADING_LINE = /^(#{1,4})\s+(.+)$/u;
const BULLET_LINE = /^[-*\u2022]\s+/u;
// A number followed by "." or ")": a line that only begins with a number ("5 pages") stays text.
const NUMBER_LINE = /^\d+[.)]\s+/u;

function listBlock(tag: "ul" | "ol", lines: readonly string[], marker: RegExp): string {
  return `<${tag}>${lines.map((line) => `<li><p>${escapeImportText(line.replace(marker, ""))}</p></li>`).join("")}</${tag}>`;
}

/** Plain or Markdown text as HTML: headings, bullet and numbered lists, paragraphs. */
export function textToHtml(text: string): string {
  const blocks = text.replace(/\r\n?/g, "\n").split(/\n{2,}/);
  return blocks
    .map((block) => {
      const lines = block.split("\n").map((line) => line.trim()).filter((line) => line !== "");
      if (lines.length === 0) return "";
      const heading = lines.length === 1 ? HEADING_LINE.exec(lines[0] ?? "") : null;
      if (heading !== null) {
        const level = (heading[1] ?? "#").length;
        return `<h${level}>${escapeImportText(heading[2] ?? "")}</h${level}>`;
      }
      if (lines.every((line) => BULLET_LINE.test(line))) return listBlock("ul", lines, BULLET_LINE);
      if (lines.every((line) => NUMBER_LINE.test(line))) return listBlock("ol", lines, NUMBER_LINE);
      return `<p>${lines.map(escapeImportText).join("<br>")}</p>`;
    })
    .join("");
}
