// Word documents (.docx): the document part found in the zip archive, and its
// paragraphs, lists and tables written as the description's HTML.

import { escapeImportText } from "./importHtml";
import { readZip, type ZipArchive } from "./zipArchive";

export const NOT_A_WORD_DOCUMENT = "This is not a Word document ScoreHarbour can open (.docx). Older .doc files: save them as .docx in Word first.";
export const NO_DOCUMENT_PART = "This Word file has no document in it.";
export const NO_DOCUMENT_BODY = "This Word file has no document body.";

const WORD_NAMESPACE = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const DOCUMENT_PART = /(?:^|\/)word\/document\.xml$/i;

function isZip(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 0x03 && bytes[3] === 0x04;
}

/** The text of the document part of a .docx file. */
export function readDocxDocument(bytes: Uint8Array): string {
  if (!isZip(bytes)) throw new Error(NOT_A_WORD_DOCUMENT);
  let archive: ZipArchive;
  try {
    archive = readZip(bytes);
  } catch {
    throw new Error(NOT_A_WORD_DOCUMENT);
  }
  const index = archive.FullPaths.findIndex((path) => DOCUMENT_PART.test(path));
  const content = index < 0 ? undefined : archive.FileIndex[index]?.content;
  if (content === undefined || content === null || content.length === 0) throw new Error(NO_DOCUMENT_PART);
  const text = new TextDecoder("utf-8").decode(content instanceof Uint8Array ? content : Uint8Array.from(content));
  if (text.trim() === "") throw new Error(NO_DOCUMENT_PART);
  return text;
}

const isWord = (node: Node, name: string): node is Element =>
  node.nodeType === 1 && (node as Element).localName === name && (node as Element).namespaceURI === WORD_NAMESPACE;

const childrenNamed = (element: Element, name: string): Element[] => Array.from(element.childNodes).filter((node): node is Element => isWord(node, name));

const firstChild = (element: Element | undefined, name: string): Element | undefined =>
  element === undefined ? undefined : childrenNamed(element, name)[0];

function wordAttribute(element: Element, name: string): string | null {
  return element.getAttributeNS(WORD_NAMESPACE, name) ?? element.getAttribute(`w:${name}`);
}

/** A run property that is on: present, unless its value says "0" or "false". */
function isOn(element: Element | undefined): boolean {
  if (element === undefined) return false;
  const value = wordAttribute(element, "val");
  return value !== "0" && value !== "false";
}

function runHtml(run: Element): string {
  let text = "";
  run.childNodes.forEach((node) => {
    if (isWord(node, "t")) text += escapeImportText(node.textContent ?? "");
    else if (isWord(node, "tab")) text += " ";
    else if (isWord(node, "br")) text += "<br>";
  });
  if (text === "") return "";
  const properties = firstChild(run, "rPr");
  if (isOn(firstChild(properties, "i"))) text = `<em>${text}</em>`;
  if (isOn(firstChild(properties, "b"))) text = `<strong>${text}</strong>`;
  return text;
}

const RUN_HOLDERS = new Set(["hyperlink", "smartTag", "sdt", "sdtContent", "ins"]);

function runPieces(element: Element): string[] {
  const pieces: string[] = [];
  element.childNodes.forEach((node) => {
    if (isWord(node, "r")) {
      const html = runHtml(node);
      if (html !== "") pieces.push(html);
    } else if (node.nodeType === 1 && (node as Element).namespaceURI === WORD_NAMESPACE && RUN_HOLDERS.has((node as Element).localName)) {
      pieces.push(...runPieces(node as Element));
    }
  });
  return pieces;
}

function paragraphRuns(paragraph: Element): string {
  return runPieces(paragraph).join("").replace(/<\/strong><strong>/g, "").replace(/<\/em><em>/g, "");
}

function tableHtml(table: Element): string {
  const rows = childrenNamed(table, "tr").map((row) => {
    const cells = childrenNamed(row, "tc").map((cell) => {
      const texts = childrenNamed(cell, "p").map(paragraphRuns).filter((text) => text !== "");
      return `<td>${texts.join("<br>")}</td>`;
    });
    return `<tr>${cells.join("")}</tr>`;
  });
  return `<table><tbody>${rows.join("")}</tbody></table>`;
}

/** The document part's body as HTML. */
export function wordDocumentToHtml(xml: string): string {
  const document = new DOMParser().parseFromString(xml, "application/xml");
  const body = document.getElementsByTagNameNS(WORD_NAMESPACE, "body")[0];
  if (body === undefined) throw new Error(NO_DOCUMENT_BODY);
  let html = "";
  let openList: "ul" | "ol" | null = null;
  const closeList = (): void => {
    if (openList !== null) html += `</${openList}>`;
    openList = null;
  };
  const visit = (container: Element): void => {
    container.childNodes.forEach((node) => {
      if (isWord(node, "sdt")) {
        visit(firstChild(node, "sdtContent") ?? node);
      } else if (isWord(node, "tbl")) {
        closeList();
        html += tableHtml(node);
      } else if (isWord(node, "p")) {
        const properties = firstChild(node, "pPr");
        const styleElement = firstChild(properties, "pStyle");
        const style = (styleElement === undefined ? "" : (wordAttribute(styleElement, "val") ?? "")).toLowerCase();
        const runs = paragraphRuns(node);
        const listStyle = /^(?:listbullet|listnumber|listparagraph)/.test(style);
        if ((firstChild(properties, "numPr") !== undefined || listStyle) && runs !== "") {
          const tag = style.includes("number") ? "ol" : "ul";
          if (openList !== tag) {
            closeList();
            html += `<${tag}>`;
            openList = tag;
          }
          html += `<li><p>${runs}</p></li>`;
          return;
        }
        closeList();
        if (runs === "") return;
        const heading = /^heading(\d)/.exec(style);
        const level = style === "title" ? 1 : heading !== null ? Number(heading[1]) : 0;
        html += level > 0 ? `<h${Math.min(level, 4)}>${runs}</h${Math.min(level, 4)}>` : `<p>${runs}</p>`;
      }
    });
  };
  visit(body);
  closeList();
  return html;
}
