import * as XLSX from "@e965/xlsx";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it, vi } from "vitest";

import { craftZip, type ZipPart } from "../../../testing/zipFixtures";
import { checkWorkbookBytes, CLASS_LIST_LIMITS, sharedTextCounter, WorkbookRefused, type ClassListLimits } from "./workbookChecks";
import { readFirstSheet } from "./workbookRows";
import { UNPACK_SLICE_BYTES } from "./zipDirectory";

const GIB = 1024 * 1024 * 1024;
const WORKBOOK_PARTS: ZipPart[] = [
  { name: "[Content_Types].xml", data: "<Types/>" },
  { name: "xl/workbook.xml", data: "<workbook/>" },
];

async function refusal(bytes: Uint8Array, limits: Partial<ClassListLimits> = {}): Promise<string> {
  try {
    await checkWorkbookBytes(bytes, { ...CLASS_LIST_LIMITS, ...limits });
  } catch (error) {
    if (error instanceof WorkbookRefused) return error.message;
    throw error;
  }
  return "accepted";
}

function workbook(rows: unknown[][], edit?: (sheet: XLSX.WorkSheet) => void): Uint8Array {
  const book = XLSX.utils.book_new();
  const sheet = XLSX.utils.aoa_to_sheet(rows);
  edit?.(sheet);
  XLSX.utils.book_append_sheet(book, sheet, "Roster");
  return new Uint8Array(XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}

describe("checkWorkbookBytes", () => {
  it.each<[string, () => Uint8Array, Partial<ClassListLimits>, string]>([
    [
      "a part whose directory declares a gigabyte",
      () => craftZip([...WORKBOOK_PARTS, { name: "xl/worksheets/sheet1.xml", data: "<worksheet/>", declaredSize: GIB }]),
      {},
      "The workbook holds far more than a class list, so it is not read: its part xl/worksheets/sheet1.xml would unpack to 1,024 MB, more than 24 MB.",
    ],
    [
      "parts that together would unpack past the whole bound",
      () => craftZip([...WORKBOOK_PARTS, { name: "a.xml", data: "x".repeat(600) }, { name: "b.xml", data: "y".repeat(600) }]),
      { unpackedBytes: 1000 },
      "it would unpack to more than 1 MB",
    ],
    [
      "a directory counting more parts than a workbook has",
      () => craftZip(WORKBOOK_PARTS, { declaredCount: 5000 }),
      {},
      "it has 5,000 parts, more than 1,000.",
    ],
    [
      "a part packed far tighter than any spreadsheet (a zip bomb)",
      () => craftZip([...WORKBOOK_PARTS, { name: "xl/sharedStrings.xml", data: new Uint8Array(4 * 1024 * 1024) }]),
      {},
      "its part xl/sharedStrings.xml would unpack to 1,0",
    ],
    [
      "a part that unpacks to more than it declares",
      () => craftZip([...WORKBOOK_PARTS, { name: "xl/worksheets/sheet1.xml", data: "<row/>".repeat(50_000), declaredSize: 100 }]),
      {},
      "The file could not be read as an Excel workbook (its part xl/worksheets/sheet1.xml unpacks to more than the 100 bytes it declares).",
    ],
    [
      "more shared texts than a class list has, counted as they unpack",
      () => craftZip([...WORKBOOK_PARTS, { name: "xl/sharedStrings.xml", data: `<sst>${"<si><t>a</t></si>".repeat(11)}</sst>` }]),
      { sharedTexts: 10 },
      "it holds more than 10 different texts.",
    ],
    ["a picture renamed .xlsx", () => new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]), {}, "The file is not an Excel workbook: it is a PNG picture."],
    ["a JPEG photo", () => new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46]), {}, "it is a JPEG picture."],
    ["a PDF", () => new TextEncoder().encode("%PDF-1.7\n"), {}, "it is a PDF document."],
    ["a Word document", () => craftZip([{ name: "[Content_Types].xml", data: "<Types/>" }, { name: "word/document.xml", data: "<w:document/>" }]), {}, "it is a Word document."],
    ["an empty file", () => new Uint8Array(0), {}, "The file is empty."],
    ["a zip cut short", () => craftZip(WORKBOOK_PARTS).subarray(0, 40), {}, "The file could not be read as an Excel workbook ("],
  ])("refuses %s, naming the bound", async (_name, bytes, limits, expected) => {
    expect(await refusal(bytes(), limits)).toContain(expected);
  });

  it("stops unpacking a part that under-declares its size within a slice of packed bytes, naming the bound", async () => {
    // 64 MiB of zeros pack into about 64 KiB; the headers claim 64 KiB unpacked.
    const lying = craftZip([...WORKBOOK_PARTS, { name: "xl/worksheets/sheet1.xml", data: new Uint8Array(64 * 1024 * 1024), declaredSize: 64 * 1024 }]);
    const Real = DecompressionStream;
    let fed = 0;
    let unpacked = 0;
    // The real unpacker, counting what it is given and what it gives back.
    class Counting {
      readonly readable: ReadableStream<Uint8Array>;
      readonly writable: WritableStream<Uint8Array>;
      constructor(format: CompressionFormat) {
        const real = new Real(format);
        const writer = real.writable.getWriter();
        this.writable = new WritableStream({
          write: (chunk) => {
            fed += chunk.byteLength;
            return writer.write(chunk as Uint8Array<ArrayBuffer>);
          },
          close: () => writer.close(),
          abort: (reason) => writer.abort(reason),
        });
        this.readable = real.readable.pipeThrough(
          new TransformStream<Uint8Array, Uint8Array>({
            transform: (piece, controller) => {
              unpacked += piece.byteLength;
              controller.enqueue(piece);
            },
          }),
        );
      }
    }
    vi.stubGlobal("DecompressionStream", Counting);
    try {
      expect(await refusal(lying)).toContain("its part xl/worksheets/sheet1.xml unpacks to more than the 65,536 bytes it declares");
    } finally {
      vi.unstubAllGlobals();
    }
    const sheetPacked = lying.length - 400;
    expect(sheetPacked).toBeGreaterThan(3 * UNPACK_SLICE_BYTES);
    expect(fed).toBeLessThanOrEqual(2 * UNPACK_SLICE_BYTES);
    expect(unpacked).toBeLessThan(64 * 1024 * 1024);
  });

  it("still goes by the declared sizes where the window has no streaming unpacker", async () => {
    vi.stubGlobal("DecompressionStream", undefined);
    try {
      const declared = craftZip([...WORKBOOK_PARTS, { name: "xl/worksheets/sheet1.xml", data: "<worksheet/>", declaredSize: GIB }]);
      expect(await refusal(declared)).toContain("would unpack to 1,024 MB");
      expect(await refusal(craftZip(WORKBOOK_PARTS))).toBe("accepted");
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("lets a real workbook, an old .xls and text through", async () => {
    const sample = new Uint8Array(readFileSync(join(__dirname, "../../../..", "public", "Example-Class-List.xlsx")));
    expect(await refusal(sample)).toBe("accepted");
    const book = XLSX.read(sample, { type: "array" });
    expect(await refusal(new Uint8Array(XLSX.write(book, { type: "array", bookType: "biff8" }) as ArrayBuffer))).toBe("accepted");
    expect(await refusal(new TextEncoder().encode("<table><tr><td>ID</td></tr></table>"))).toBe("accepted");
  });
});

describe("sharedTextCounter", () => {
  it("counts each shared text once, also when a tag is split between pieces", () => {
    const xml = new TextEncoder().encode('<sst><si><t>a</t></si><si ><t>b</t></si><si/><sheetView/><size/></sst>');
    for (const cut of [1, 5, 6, 7, 8, 24, 25, 26]) {
      const counter = sharedTextCounter();
      counter.see(xml.subarray(0, cut));
      counter.see(xml.subarray(cut));
      expect(counter.count, `cut at ${cut}`).toBe(3);
    }
  });
});

describe("readFirstSheet", () => {
  const rows = (count: number, width = 3) => Array.from({ length: count }, (_, row) => Array.from({ length: width }, (_, column) => `r${row}c${column}`));

  it("refuses a first sheet with more rows or columns than the bounds", async () => {
    const limits = { ...CLASS_LIST_LIMITS, rows: 10, columns: 5 };
    await expect(readFirstSheet(workbook(rows(11)), limits)).rejects.toThrow("its first sheet has more than 10 rows.");
    await expect(readFirstSheet(workbook(rows(2, 6)), limits)).rejects.toThrow("its first sheet has more than 5 columns.");
    expect((await readFirstSheet(workbook(rows(10, 5)), limits)).rows).toHaveLength(10);
  });

  it("reads a sheet whose declared dimension is far wider than the cells it holds", async () => {
    const wide = workbook(rows(2), (sheet) => {
      sheet["!ref"] = "A1:XFD2";
    });
    expect((await readFirstSheet(wide, { ...CLASS_LIST_LIMITS, columns: 5 })).rows).toEqual(rows(2));
  });
});
