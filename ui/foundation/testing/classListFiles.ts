// Class-list files for tests, made here with fictional students: a roster as
// CSV or HTML text in a chosen encoding (as records systems deliver them under
// a workbook's name), and a zipped workbook written as scripts write one, with
// formulas whose value is not stored.

import { craftZip } from "./zipFixtures";

export const ROSTER_HEADER = ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"];

/** Names outside plain ASCII, each in Windows-1252 too. */
export const WESTERN_NAMES = ["Žagar, Mateja", "Œuvray, Léa", "Šola, Tine", "Bækgaard, Søren"];
/** Names that only UTF-8 (or UTF-16) holds. */
export const CENTRAL_NAMES = ["Dvořák, Antonín", "Łukasiewicz, Zofia", "Čermáková, Věra", ...WESTERN_NAMES];

export const rosterRow = (name: string, index: number): string[] => ["LEC", `80010${index}`, name, "MUSF", "01", "North", "Active", `student${index}@college.example`];

export function rosterCsv(names: readonly string[]): string {
  const quoted = (cell: string) => (/[",]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell);
  return [ROSTER_HEADER, ...names.map(rosterRow)].map((row) => row.map(quoted).join(",")).join("\r\n") + "\r\n";
}

export function rosterHtml(names: readonly string[]): string {
  const cells = (row: readonly string[], tag: string) => row.map((cell) => `<${tag}>${cell}</${tag}>`).join("");
  const body = [ROSTER_HEADER, ...names.map(rosterRow)].map((row, index) => `<tr>${cells(row, index === 0 ? "th" : "td")}</tr>`).join("");
  return `<html><head><meta charset="utf-8"></head><body><table>${body}</table></body></html>`;
}

// The characters of Windows-1252 between 0x80 and 0x9F; the rest above 0x9F are Latin-1's.
const WINDOWS_1252_EXTRAS: Record<string, number> = { "€": 0x80, "Š": 0x8a, "Œ": 0x8c, "Ž": 0x8e, "š": 0x9a, "œ": 0x9c, "ž": 0x9e, "Ÿ": 0x9f };

export type TextEncoding = "utf-8" | "utf-8 with mark" | "utf-16le with mark" | "windows-1252";

export function encodedText(text: string, encoding: TextEncoding): Uint8Array<ArrayBuffer> {
  // Copied into the test window's own byte array, which the reader takes as given bytes.
  if (encoding === "utf-8") return new Uint8Array(new TextEncoder().encode(text));
  if (encoding === "utf-8 with mark") return new Uint8Array(new TextEncoder().encode(`\ufeff${text}`));
  if (encoding === "utf-16le with mark") {
    const bytes = new Uint8Array(2 + text.length * 2);
    bytes.set([0xff, 0xfe]);
    for (let index = 0; index < text.length; index++) {
      const code = text.charCodeAt(index);
      bytes[2 + index * 2] = code & 0xff;
      bytes[3 + index * 2] = code >> 8;
    }
    return bytes;
  }
  return Uint8Array.from([...text], (char) => {
    const code = WINDOWS_1252_EXTRAS[char] ?? char.charCodeAt(0);
    if (code > 0xff || (code >= 0x80 && code < 0xa0 && WINDOWS_1252_EXTRAS[char] === undefined)) throw new Error(`${char} is not in Windows-1252`);
    return code;
  });
}

/** A formula cell: its value stored with it, or none (`emptyValue` writes an empty value element, as some scripts do). */
export interface FormulaCell {
  formula: string;
  stored?: string;
  emptyValue?: boolean;
}

export type SheetCellInput = string | number | FormulaCell;

const escapeXml = (text: string): string => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

function columnName(index: number): string {
  let name = "";
  for (let rest = index + 1; rest > 0; rest = Math.floor((rest - 1) / 26)) name = String.fromCharCode(65 + ((rest - 1) % 26)) + name;
  return name;
}

function cellXml(cell: SheetCellInput, at: string): string {
  if (typeof cell === "number") return `<c r="${at}"><v>${cell}</v></c>`;
  if (typeof cell === "string") return cell === "" ? "" : `<c r="${at}" t="inlineStr"><is><t>${escapeXml(cell)}</t></is></c>`;
  const formula = `<f>${escapeXml(cell.formula)}</f>`;
  if (cell.stored !== undefined) return `<c r="${at}" t="str">${formula}<v>${escapeXml(cell.stored)}</v></c>`;
  return `<c r="${at}">${formula}${cell.emptyValue === true ? "<v></v>" : ""}</c>`;
}

const XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';
const MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const RELATIONSHIPS = "http://schemas.openxmlformats.org/package/2006/relationships";
const DOCUMENT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/** An .xlsx of one sheet "Roster" holding `rows`, its parts written by hand. */
export function handWrittenWorkbook(rows: readonly (readonly SheetCellInput[])[]): Uint8Array<ArrayBuffer> {
  const sheetRows = rows.map((row, r) => `<row r="${r + 1}">${row.map((cell, c) => cellXml(cell, `${columnName(c)}${r + 1}`)).join("")}</row>`).join("");
  const zip = craftZip([
    {
      name: "[Content_Types].xml",
      data:
        `${XML}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>' +
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
    },
    { name: "_rels/.rels", data: `${XML}<Relationships xmlns="${RELATIONSHIPS}"><Relationship Id="rId1" Type="${DOCUMENT}/officeDocument" Target="xl/workbook.xml"/></Relationships>` },
    { name: "xl/workbook.xml", data: `${XML}<workbook xmlns="${MAIN}" xmlns:r="${DOCUMENT}"><sheets><sheet name="Roster" sheetId="1" r:id="rId1"/></sheets></workbook>` },
    { name: "xl/_rels/workbook.xml.rels", data: `${XML}<Relationships xmlns="${RELATIONSHIPS}"><Relationship Id="rId1" Type="${DOCUMENT}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>` },
    { name: "xl/worksheets/sheet1.xml", data: `${XML}<worksheet xmlns="${MAIN}"><sheetData>${sheetRows}</sheetData></worksheet>` },
  ]);
  return new Uint8Array(zip);
}

/** A roster whose Email column is a formula of the name in every row, with no value stored (alternately without and with an empty value). */
export function rosterWithUnstoredEmails(names: readonly string[]): Uint8Array<ArrayBuffer> {
  const rows = names.map((name, index) => {
    const row: SheetCellInput[] = rosterRow(name, index);
    row[7] = { formula: `LOWER(SUBSTITUTE(C${index + 2}," ",""))&"@college.example"`, emptyValue: index % 2 === 1 };
    return row;
  });
  return handWrittenWorkbook([ROSTER_HEADER, ...rows]);
}
