// The spreadsheet library's zip reader and writer, with the types it ships
// without: only the parts used here.

import * as XLSX from "@e965/xlsx";

export interface ZipEntry {
  name: string;
  content?: ArrayLike<number> | null;
}

export interface ZipArchive {
  FullPaths: string[];
  FileIndex: ZipEntry[];
}

interface ZipLibrary {
  read(data: Uint8Array, options: { type: "array" }): ZipArchive;
  write(archive: ZipArchive, options: { type: "array"; fileType: "zip" }): ArrayBuffer;
  utils: {
    cfb_new(): ZipArchive;
    cfb_add(archive: ZipArchive, path: string, content: Uint8Array): void;
  };
}

const zip = XLSX.CFB as ZipLibrary;

export function readZip(bytes: Uint8Array): ZipArchive {
  return zip.read(bytes, { type: "array" });
}

/** A zip archive of the given files (tests and fixtures). */
export function writeZip(files: Readonly<Record<string, Uint8Array>>): Uint8Array {
  const archive = zip.utils.cfb_new();
  for (const [path, content] of Object.entries(files)) zip.utils.cfb_add(archive, path, content);
  return new Uint8Array(zip.write(archive, { type: "array", fileType: "zip" }));
}
