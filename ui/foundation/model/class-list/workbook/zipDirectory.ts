// Reads what a zip archive says about itself, without unpacking it: the
// entries of its central directory with their declared sizes. The spreadsheet
// library trusts these sizes (it sets aside the declared size before it
// unpacks), so they are looked at first; `unpackedSize` then measures what an
// entry truly unpacks to, a piece at a time, and stops past a bound.

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const END_RECORD_BYTES = 22;
const LARGEST_COMMENT = 0xffff;
const ZIP64_FIELD = 0x0001;
const ZIP64_MARK = 0xffffffff;

export interface ZipEntry {
  name: string;
  /** 0 stored, 8 deflated; others are left to the reader to refuse. */
  method: number;
  packedSize: number;
  /** The larger of the sizes the directory and the entry's own header declare. */
  declaredSize: number;
  /** Where the entry's packed bytes begin. */
  dataStart: number;
}

export interface ZipDirectory {
  /** The entry count the archive's last record gives (what the reader walks). */
  declaredCount: number;
  entries: ZipEntry[];
}

export class DamagedZip extends Error {}

export function looksLikeZip(bytes: Uint8Array): boolean {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && (bytes[2] === 3 || bytes[2] === 5) && (bytes[3] === 4 || bytes[3] === 6);
}

function findEndRecord(view: DataView): number {
  const lowest = Math.max(0, view.byteLength - END_RECORD_BYTES - LARGEST_COMMENT);
  for (let at = view.byteLength - END_RECORD_BYTES; at >= lowest; at--) if (view.getUint32(at, true) === END_OF_DIRECTORY) return at;
  throw new DamagedZip("its zip directory is missing");
}

/** Sizes a 64-bit extra field gives for the fields marked as too large for 32 bits. */
function zip64Sizes(view: DataView, start: number, length: number, marked: { packed: boolean; unpacked: boolean }): { packed?: number | undefined; unpacked?: number | undefined } {
  const end = Math.min(start + length, view.byteLength);
  for (let at = start; at + 4 <= end; ) {
    const id = view.getUint16(at, true);
    const size = view.getUint16(at + 2, true);
    if (id === ZIP64_FIELD) {
      const found: { packed?: number | undefined; unpacked?: number | undefined } = {};
      let field = at + 4;
      const take = (): number | undefined => {
        if (field + 8 > Math.min(at + 4 + size, end)) return undefined;
        const value = Number(view.getBigUint64(field, true));
        field += 8;
        return value;
      };
      // The field lists the unpacked size first, then the packed one, each only when marked.
      if (marked.unpacked) found.unpacked = take();
      if (marked.packed) found.packed = take();
      return found;
    }
    at += 4 + size;
  }
  return {};
}

function inside(view: DataView, at: number, length: number): void {
  if (at < 0 || at + length > view.byteLength) throw new DamagedZip("its zip directory points outside the file");
}

/**
 * The central directory's entries, as the spreadsheet library will walk them.
 * An archive declaring more than `maxEntries` is answered with its count only.
 */
export function readZipDirectory(bytes: Uint8Array, maxEntries: number): ZipDirectory {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.byteLength < END_RECORD_BYTES) throw new DamagedZip("it is cut short");
  const end = findEndRecord(view);
  const declaredCount = view.getUint16(end + 8, true);
  let at = view.getUint32(end + 16, true);
  const entries: ZipEntry[] = [];
  if (declaredCount > maxEntries) return { declaredCount, entries };
  const decoder = new TextDecoder();
  for (let index = 0; index < declaredCount; index++) {
    inside(view, at, 46);
    if (view.getUint32(at, true) !== DIRECTORY_ENTRY) throw new DamagedZip("its zip directory is damaged");
    const method = view.getUint16(at + 10, true);
    let packed = view.getUint32(at + 20, true);
    let unpacked = view.getUint32(at + 24, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    inside(view, at + 46, nameLength);
    const name = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    if (packed === ZIP64_MARK || unpacked === ZIP64_MARK || local === ZIP64_MARK) {
      const wide = zip64Sizes(view, at + 46 + nameLength, extraLength, { packed: packed === ZIP64_MARK, unpacked: unpacked === ZIP64_MARK });
      packed = wide.packed ?? packed;
      unpacked = wide.unpacked ?? unpacked;
      if (local === ZIP64_MARK) throw new DamagedZip("its zip directory points outside the file");
    }
    inside(view, local, 30);
    if (view.getUint32(local, true) !== LOCAL_HEADER) throw new DamagedZip("an entry of its zip directory is damaged");
    let localUnpacked = view.getUint32(local + 22, true);
    const localNameLength = view.getUint16(local + 26, true);
    const localExtraLength = view.getUint16(local + 28, true);
    if (localUnpacked === ZIP64_MARK) {
      const wide = zip64Sizes(view, local + 30 + localNameLength, localExtraLength, { packed: view.getUint32(local + 18, true) === ZIP64_MARK, unpacked: true });
      localUnpacked = wide.unpacked ?? localUnpacked;
    }
    const dataStart = local + 30 + localNameLength + localExtraLength;
    inside(view, dataStart, packed);
    entries.push({ name, method, packedSize: packed, declaredSize: Math.max(unpacked, localUnpacked), dataStart });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return { declaredCount, entries };
}

/** How much packed data the unpacker is handed at a time. */
export const UNPACK_SLICE_BYTES = 16 * 1024;

/**
 * What a deflated entry truly unpacks to, up to just past `bound`; `onPiece`
 * sees the unpacked bytes as they come. A stream that is cut short or broken
 * is damage.
 */
export async function unpackedSize(packed: Uint8Array, bound: number, onPiece?: (piece: Uint8Array) => void): Promise<number> {
  const stream = new DecompressionStream("deflate-raw");
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let stopped = false;
  // The web view hands over all that one write unpacks to as a single piece:
  // fed a slice at a time, a part that lies about its size is stopped within
  // one slice's worth of output past its bound, not once it has unpacked whole.
  void (async () => {
    for (let at = 0; at < packed.byteLength && !stopped; at += UNPACK_SLICE_BYTES) {
      await writer.write(packed.subarray(at, at + UNPACK_SLICE_BYTES) as Uint8Array<ArrayBuffer>);
    }
    if (!stopped) await writer.close();
  })().catch(() => undefined); // its failures show on the reading side
  const stop = async (): Promise<void> => {
    stopped = true;
    await reader.cancel().catch(() => undefined);
  };
  let total = 0;
  for (;;) {
    let piece: ReadableStreamReadResult<Uint8Array>;
    try {
      piece = await reader.read();
    } catch {
      stopped = true;
      throw new DamagedZip("one of its parts cannot be unpacked");
    }
    if (piece.done) return total;
    total += piece.value.byteLength;
    try {
      if (total <= bound) onPiece?.(piece.value);
    } catch (error) {
      await stop();
      throw error;
    }
    if (total > bound) {
      await stop();
      return total;
    }
  }
}
