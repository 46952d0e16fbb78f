// What a file must be, and may hold, before the spreadsheet library opens it
// as a class list. The bounds sit far above any real class (a few hundred
// students, a dozen columns) and far below what costs the window gigabytes;
// each refusal says which bound was met. Runs in the workbook worker.

import { DamagedZip, looksLikeZip, readZipDirectory, unpackedSize, type ZipDirectory, type ZipEntry } from "./zipDirectory";

const MIB = 1024 * 1024;

export interface ClassListLimits {
  readonly parts: number;
  readonly unpackedBytes: number;
  readonly partBytes: number;
  readonly packingRatio: number;
  readonly ratioFloorBytes: number;
  readonly sharedTexts: number;
  readonly rows: number;
  readonly columns: number;
}

export const CLASS_LIST_LIMITS: ClassListLimits = {
  /** Parts of a zipped workbook (a real one has a dozen or two). */
  parts: 1000,
  /** All parts together, unpacked. */
  unpackedBytes: 64 * MIB,
  /** Any one part, unpacked. */
  partBytes: 24 * MIB,
  /** How much larger than its packed size a part above `ratioFloorBytes` may unpack to. */
  packingRatio: 200,
  ratioFloorBytes: MIB,
  /** Different texts of the workbook (its shared strings). */
  sharedTexts: 100_000,
  /** Rows and columns of the first sheet. */
  rows: 10_000,
  columns: 200,
};

/** A file refused before or while it is read; the message is the whole account. */
export class WorkbookRefused extends Error {}

export function unreadableText(reason: string): string {
  return `The file could not be read as an Excel workbook (${reason}).`;
}

export function notAWorkbookText(what: string): string {
  return `The file is not an Excel workbook: it is ${what}.`;
}

export const EMPTY_FILE = "The file is empty.";

export function overLimitText(reason: string): string {
  return `The workbook holds far more than a class list, so it is not read: ${reason}.`;
}

/** A count as the refusals write it: 10,000. */
export const count = (value: number): string => value.toLocaleString("en-US");
const megabytes = (bytes: number): string => `${count(Math.ceil(bytes / MIB))} MB`;

const ascii = (text: string): number[] => [...text].map((char) => char.charCodeAt(0));
const startsWith = (bytes: Uint8Array, signature: readonly number[], at = 0): boolean => signature.every((byte, index) => bytes[at + index] === byte);

/** Files people rename to .xlsx by mistake, by their first bytes. */
const OTHER_KINDS: readonly { signature: number[]; at?: number; what: string; also?: { signature: number[]; at: number } }[] = [
  { signature: [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], what: "a PNG picture" },
  { signature: [0xff, 0xd8, 0xff], what: "a JPEG picture" },
  { signature: ascii("GIF8"), what: "a GIF picture" },
  { signature: ascii("RIFF"), also: { signature: ascii("WEBP"), at: 8 }, what: "a WebP picture" },
  { signature: ascii("II*\0"), what: "a TIFF picture" },
  { signature: ascii("MM\0*"), what: "a TIFF picture" },
  { signature: ascii("ftyp"), at: 4, what: "a photo or video (HEIC, MP4 or the like)" },
  { signature: ascii("%PDF"), what: "a PDF document" },
];

/** What the file is when it is plainly something else than a workbook, else null. */
function otherKind(bytes: Uint8Array): string | null {
  const kind = OTHER_KINDS.find((entry) => startsWith(bytes, entry.signature, entry.at) && (entry.also === undefined || startsWith(bytes, entry.also.signature, entry.also.at)));
  return kind?.what ?? null;
}

const WORKBOOK_PART = /(^|\/)(workbook\.(xml|bin)|content\.xml|Document\.iwa)$/i;

/** What a zip archive holds instead of a workbook, else null. */
function otherArchive(entries: readonly ZipEntry[]): string | null {
  const names = entries.map((entry) => entry.name);
  if (names.some((name) => WORKBOOK_PART.test(name))) return null;
  if (names.some((name) => /^word\/document\.xml$/i.test(name))) return "a Word document";
  if (names.some((name) => /^ppt\/presentation\.xml$/i.test(name))) return "a PowerPoint presentation";
  if (names.some((name) => name === "[Content_Types].xml")) return null;
  return "a zip archive without a workbook in it";
}

/** Why a zip workbook's directory alone is refused, or null. */
export function directoryOverLimit(directory: ZipDirectory, limits = CLASS_LIST_LIMITS): string | null {
  if (directory.declaredCount > limits.parts) return `it has ${count(directory.declaredCount)} parts, more than ${count(limits.parts)}`;
  let total = 0;
  for (const entry of directory.entries) {
    if (entry.declaredSize > limits.partBytes) return `its part ${entry.name} would unpack to ${megabytes(entry.declaredSize)}, more than ${megabytes(limits.partBytes)}`;
    if (entry.declaredSize > limits.ratioFloorBytes && entry.declaredSize > entry.packedSize * limits.packingRatio) {
      const ratio = entry.packedSize === 0 ? "endlessly" : `${count(Math.round(entry.declaredSize / entry.packedSize))} times`;
      return `its part ${entry.name} would unpack to ${ratio} its packed size, more than ${count(limits.packingRatio)} times`;
    }
    total += entry.declaredSize;
    if (total > limits.unpackedBytes) return `it would unpack to more than ${megabytes(limits.unpackedBytes)}`;
  }
  return null;
}

const SHARED_STRINGS = /(^|\/)sharedStrings\.xml$/i;
const LT = 0x3c;
const S = 0x73;
const I = 0x69;
const ENDS_TAG_NAME = new Set([0x3e, 0x2f, 0x20, 0x09, 0x0a, 0x0d]);

/** Counts `<si` elements in pieces of XML, across piece boundaries. */
export function sharedTextCounter(): { see(piece: Uint8Array): void; readonly count: number } {
  let seen = 0;
  let state = 0; // 1 after "<", 2 after "<s", 3 after "<si"
  return {
    see(piece) {
      for (const byte of piece) {
        if (state === 3 && ENDS_TAG_NAME.has(byte)) seen++;
        if (byte === LT) state = 1;
        else if (state === 1 && byte === S) state = 2;
        else if (state === 2 && byte === I) state = 3;
        else state = 0;
      }
    },
    get count() {
      return seen;
    },
  };
}

/** Unpacks each deflated part a piece at a time: none may unpack past what it declares, nor hold too many texts. */
async function measureParts(bytes: Uint8Array, entries: readonly ZipEntry[], limits: ClassListLimits): Promise<void> {
  // Without a streaming unpacker the declared sizes, already bounded, are all there is to go by.
  if (typeof DecompressionStream === "undefined") return;
  for (const entry of entries) {
    if (entry.method !== 8) continue;
    const texts = SHARED_STRINGS.test(entry.name) ? sharedTextCounter() : null;
    const packed = bytes.subarray(entry.dataStart, entry.dataStart + entry.packedSize);
    const size = await unpackedSize(packed, entry.declaredSize, (piece) => {
      texts?.see(piece);
      if (texts !== null && texts.count > limits.sharedTexts) throw new WorkbookRefused(overLimitText(`it holds more than ${count(limits.sharedTexts)} different texts`));
    });
    if (size > entry.declaredSize) throw new WorkbookRefused(unreadableText(`its part ${entry.name} unpacks to more than the ${count(entry.declaredSize)} bytes it declares`));
  }
}

/**
 * Refuses, with a `WorkbookRefused` naming the reason, a file that is plainly
 * no workbook or a zipped workbook that would unpack to more than a class list
 * may hold. Everything else is left to the spreadsheet library.
 */
export async function checkWorkbookBytes(bytes: Uint8Array, limits = CLASS_LIST_LIMITS): Promise<void> {
  if (bytes.length === 0) throw new WorkbookRefused(EMPTY_FILE);
  const other = otherKind(bytes);
  if (other !== null) throw new WorkbookRefused(notAWorkbookText(other));
  if (!looksLikeZip(bytes)) return;
  try {
    const directory = readZipDirectory(bytes, limits.parts);
    const overLimit = directoryOverLimit(directory, limits);
    if (overLimit !== null) throw new WorkbookRefused(overLimitText(overLimit));
    const archive = otherArchive(directory.entries);
    if (archive !== null) throw new WorkbookRefused(notAWorkbookText(archive));
    await measureParts(bytes, directory.entries, limits);
  } catch (error) {
    if (error instanceof DamagedZip) throw new WorkbookRefused(unreadableText(error.message));
    throw error;
  }
}
