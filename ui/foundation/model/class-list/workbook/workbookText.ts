// A class list that is text under a workbook's name (a CSV or an HTML table
// saved as .xls, as records systems deliver them). The spreadsheet library
// reads such bytes without a code page, one character per byte, which garbles
// every name outside plain ASCII; the text is decoded here first. Runs in the
// workbook worker.

import { WorkbookRefused } from "./workbookChecks";

export const UNDECODABLE_TEXT =
  "The file is neither an Excel workbook nor text in UTF-8 or Windows-1252, so its names would be read wrong. Save it again as an Excel workbook (.xlsx), or as CSV in UTF-8.";

const UTF8_MARK = [0xef, 0xbb, 0xbf];
const UTF16LE_MARK = [0xff, 0xfe];
const UTF16BE_MARK = [0xfe, 0xff];

const startsWith = (bytes: Uint8Array, mark: readonly number[]): boolean => mark.every((byte, index) => bytes[index] === byte);

// Bytes no Windows-1252 text holds: control characters other than tab, line
// breaks, form feed and the old end-of-file mark, and the five the code page leaves undefined.
function isWindows1252Text(bytes: Uint8Array): boolean {
  for (const byte of bytes) {
    if (byte < 0x20 && byte !== 0x09 && byte !== 0x0a && byte !== 0x0c && byte !== 0x0d && byte !== 0x1a) return false;
    if (byte === 0x7f || byte === 0x81 || byte === 0x8d || byte === 0x8f || byte === 0x90 || byte === 0x9d) return false;
  }
  return true;
}

function decoded(encoding: string, bytes: Uint8Array): string | null {
  try {
    return new TextDecoder(encoding, { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

function marked(encoding: string, bytes: Uint8Array): string {
  const text = decoded(encoding, bytes);
  if (text === null) throw new WorkbookRefused(UNDECODABLE_TEXT);
  return text;
}

/**
 * The file's text when it is text: by its byte order mark, else as UTF-8
 * when it is valid UTF-8, else as Windows-1252. Null for a binary file (every
 * binary workbook holds zero bytes), which the library reads as it is. Text in
 * neither code is refused, since it could only be read garbled.
 */
export function workbookText(bytes: Uint8Array): string | null {
  if (startsWith(bytes, UTF8_MARK)) return marked("utf-8", bytes);
  if (startsWith(bytes, UTF16LE_MARK)) return marked("utf-16le", bytes);
  if (startsWith(bytes, UTF16BE_MARK)) return marked("utf-16be", bytes);
  if (bytes.includes(0)) return null;
  const utf8 = decoded("utf-8", bytes);
  if (utf8 !== null) return utf8;
  if (!isWindows1252Text(bytes)) throw new WorkbookRefused(UNDECODABLE_TEXT);
  return windows1252(bytes);
}

// What Windows-1252 puts at 0x80 to 0x9F (the undefined five are refused before);
// every other byte is the character of its own code. Decoded here, since some
// engines' decoders take the code page for Latin-1, which has controls there.
const WINDOWS_1252_HIGH = "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178";

function windows1252(bytes: Uint8Array): string {
  let text = "";
  for (let start = 0; start < bytes.length; start += 8192) {
    const piece = bytes.subarray(start, start + 8192);
    text += String.fromCharCode(...Array.from(piece, (byte) => (byte >= 0x80 && byte < 0xa0 ? WINDOWS_1252_HIGH.charCodeAt(byte - 0x80) : byte)));
  }
  return text;
}
