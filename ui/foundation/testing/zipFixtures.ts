// Small zip archives made in a test, with sizes and counts that may lie:
// enough to show how a reader treats a crafted workbook without a big file.

import { deflateRawSync } from "node:zlib";

export interface ZipPart {
  name: string;
  data: Uint8Array | string;
  /** Kept as it is instead of deflated. */
  stored?: boolean;
  /** The unpacked size the headers claim; the true size when left out. */
  declaredSize?: number;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = (CRC_TABLE[(crc ^ byte) & 0xff] ?? 0) ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

class Writer {
  private bytes: number[] = [];
  get length(): number {
    return this.bytes.length;
  }
  u16(value: number): this {
    this.bytes.push(value & 0xff, (value >>> 8) & 0xff);
    return this;
  }
  u32(value: number): this {
    return this.u16(value & 0xffff).u16((value >>> 16) & 0xffff);
  }
  raw(data: Uint8Array): this {
    for (const byte of data) this.bytes.push(byte);
    return this;
  }
  done(): Uint8Array {
    return new Uint8Array(this.bytes);
  }
}

/** A zip of the parts; `declaredCount` overrides the entry count of its last record. */
export function craftZip(parts: readonly ZipPart[], options: { declaredCount?: number } = {}): Uint8Array {
  const out = new Writer();
  const central = new Writer();
  const encoder = new TextEncoder();
  for (const part of parts) {
    const plain = typeof part.data === "string" ? encoder.encode(part.data) : part.data;
    const packed = part.stored === true ? plain : new Uint8Array(deflateRawSync(plain));
    const name = encoder.encode(part.name);
    const method = part.stored === true ? 0 : 8;
    const size = part.declaredSize ?? plain.length;
    const crc = crc32(plain);
    const offset = out.length;
    out.u32(0x04034b50).u16(20).u16(0).u16(method).u16(0).u16(0x21).u32(crc).u32(packed.length).u32(size).u16(name.length).u16(0).raw(name).raw(packed);
    central.u32(0x02014b50).u16(20).u16(20).u16(0).u16(method).u16(0).u16(0x21).u32(crc).u32(packed.length).u32(size).u16(name.length).u16(0).u16(0).u16(0).u16(0).u32(0).u32(offset).raw(name);
  }
  const directory = central.done();
  const directoryAt = out.length;
  const count = options.declaredCount ?? parts.length;
  out.raw(directory).u32(0x06054b50).u16(0).u16(0).u16(count & 0xffff).u16(count & 0xffff).u32(directory.length).u32(directoryAt).u16(0);
  return out.done();
}
