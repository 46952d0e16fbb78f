// Makes the page's public files (icon, logo, sample class list) and the
// host's window icons from our own drawing and fictional data.
//
//   node scripts/make-public-assets.mjs
//
// Writes ui/public/ and config/icons/. The output is deterministic, so running
// it again changes nothing unless this script changed.

import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

import * as XLSX from "@e965/xlsx";

const uiDir = join(dirname(fileURLToPath(import.meta.url)), "..");
const publicDir = join(uiDir, "public");
const iconsDir = join(uiDir, "..", "config", "icons");

// ---------------------------------------------------------------------------
// The mark: a rounded square in harbour blues, a white check for the score and
// two waves for the harbour. Coordinates are fractions of the image's side.

const SQUARE = { inset: 0.06, radius: 0.2 };
const TOP_COLOUR = [14, 74, 110];
const BOTTOM_COLOUR = [15, 124, 134];
const CHECK = { points: [[0.28, 0.44], [0.44, 0.6], [0.74, 0.27]], halfWidth: 0.055 };
const WAVES = [
  { y: 0.74, amplitude: 0.022, halfWidth: 0.03, opacity: 0.95 },
  { y: 0.845, amplitude: 0.022, halfWidth: 0.03, opacity: 0.55 },
];
const waveY = (wave, x) => wave.y + wave.amplitude * Math.sin(2 * Math.PI * (2 * x + 0.15));

function roundedSquareDistance(x, y) {
  const half = 0.5 - SQUARE.inset;
  const qx = Math.abs(x - 0.5) - half + SQUARE.radius;
  const qy = Math.abs(y - 0.5) - half + SQUARE.radius;
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  return outside + Math.min(Math.max(qx, qy), 0) - SQUARE.radius;
}

function segmentDistance(x, y, [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(x - ax - t * dx, y - ay - t * dy);
}

function inCheck(x, y) {
  const [a, b, c] = CHECK.points;
  return Math.min(segmentDistance(x, y, a, b), segmentDistance(x, y, b, c)) <= CHECK.halfWidth;
}

/** The colour of one point: [r, g, b, a] with components 0..1, or null outside the mark. */
function colourAt(x, y) {
  if (roundedSquareDistance(x, y) > 0) return null;
  const t = (y - SQUARE.inset) / (1 - 2 * SQUARE.inset);
  let rgb = TOP_COLOUR.map((top, i) => (top + (BOTTOM_COLOUR[i] - top) * t) / 255);
  const paintWhite = (opacity) => {
    rgb = rgb.map((channel) => channel + (1 - channel) * opacity);
  };
  if (inCheck(x, y)) paintWhite(1);
  for (const wave of WAVES) {
    if (Math.abs(y - waveY(wave, x)) <= wave.halfWidth) paintWhite(wave.opacity);
  }
  return rgb;
}

/** RGBA pixels of the mark at `size` pixels, 4 by 4 samples per pixel. */
function drawMark(size) {
  const samples = 4;
  const pixels = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0;
      let g = 0;
      let b = 0;
      let covered = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const colour = colourAt((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
          if (colour === null) continue;
          r += colour[0];
          g += colour[1];
          b += colour[2];
          covered++;
        }
      }
      const at = (py * size + px) * 4;
      if (covered === 0) continue;
      pixels[at] = Math.round((r / covered) * 255);
      pixels[at + 1] = Math.round((g / covered) * 255);
      pixels[at + 2] = Math.round((b / covered) * 255);
      pixels[at + 3] = Math.round((covered / (samples * samples)) * 255);
    }
  }
  return pixels;
}

// ---------------------------------------------------------------------------
// PNG and ICO encoding.

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const typeAndData = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typeAndData));
  return Buffer.concat([length, typeAndData, crc]);
}

const paeth = (left, up, upLeft) => {
  const p = left + up - upLeft;
  const pa = Math.abs(p - left);
  const pb = Math.abs(p - up);
  const pc = Math.abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upLeft;
};

/** Each scanline gets the filter whose output has the smallest sum, as most encoders do. */
function filterScanlines(pixels, size) {
  const stride = size * 4;
  const out = Buffer.alloc((stride + 1) * size);
  const candidate = Buffer.alloc(stride);
  for (let y = 0; y < size; y++) {
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    let best = { filter: 0, score: Infinity, bytes: null };
    for (let filter = 0; filter <= 4; filter++) {
      let score = 0;
      for (let i = 0; i < stride; i++) {
        const left = i >= 4 ? row[i - 4] : 0;
        const upLeft = i >= 4 ? above[i - 4] : 0;
        const predicted = [0, left, above[i], (left + above[i]) >> 1, paeth(left, above[i], upLeft)][filter];
        const value = (row[i] - predicted) & 0xff;
        candidate[i] = value;
        score += value < 128 ? value : 256 - value;
      }
      if (score < best.score) best = { filter, score, bytes: Buffer.from(candidate) };
    }
    out[y * (stride + 1)] = best.filter;
    best.bytes.copy(out, y * (stride + 1) + 1);
  }
  return out;
}

function encodePng(pixels, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(filterScanlines(pixels, size), { level: 9 })),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

/** An .ico file whose images are PNG streams (32-bit, with transparency). */
function encodeIco(images) {
  const directory = Buffer.alloc(6 + 16 * images.length);
  directory.writeUInt16LE(0, 0);
  directory.writeUInt16LE(1, 2);
  directory.writeUInt16LE(images.length, 4);
  let offset = directory.length;
  images.forEach(({ size, png }, i) => {
    const entry = 6 + 16 * i;
    directory[entry] = size >= 256 ? 0 : size;
    directory[entry + 1] = size >= 256 ? 0 : size;
    directory.writeUInt16LE(1, entry + 4); // colour planes
    directory.writeUInt16LE(32, entry + 6); // bits per pixel
    directory.writeUInt32LE(png.length, entry + 8);
    directory.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([directory, ...images.map(({ png }) => png)]);
}

const pngOfSize = (size) => encodePng(drawMark(size), size);

// ---------------------------------------------------------------------------
// The same mark as a scalable icon for the host.

function markSvg() {
  const side = 1024;
  const at = (value) => Number((value * side).toFixed(2));
  const inset = at(SQUARE.inset);
  const width = at(1 - 2 * SQUARE.inset);
  const rgb = (colour) => `rgb(${colour.join(",")})`;
  const check = CHECK.points.map(([x, y]) => `${at(x)},${at(y)}`).join(" ");
  const waves = WAVES.map((wave) => {
    const points = Array.from({ length: 65 }, (_, i) => {
      const x = i / 64;
      return `${at(x)},${at(waveY(wave, x))}`;
    });
    return `    <polyline points="${points.join(" ")}" stroke-width="${at(2 * wave.halfWidth)}" stroke-opacity="${wave.opacity}"/>`;
  });
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}" width="${side}" height="${side}">
  <defs>
    <linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="${rgb(TOP_COLOUR)}"/>
      <stop offset="1" stop-color="${rgb(BOTTOM_COLOUR)}"/>
    </linearGradient>
    <clipPath id="square">
      <rect x="${inset}" y="${inset}" width="${width}" height="${width}" rx="${at(SQUARE.radius)}"/>
    </clipPath>
  </defs>
  <rect x="${inset}" y="${inset}" width="${width}" height="${width}" rx="${at(SQUARE.radius)}" fill="url(#sea)"/>
  <g clip-path="url(#square)" fill="none" stroke="#fff">
    <polyline points="${check}" stroke-width="${at(2 * CHECK.halfWidth)}" stroke-linecap="round" stroke-linejoin="round"/>
${waves.join("\n")}
  </g>
</svg>
`;
}

// ---------------------------------------------------------------------------
// The sample class list: one worksheet laid out like a college's class list,
// with a fictional course, staff and students.

const STUDENTS = [
  ["800214351", "Abernathy, Mira", "mira.abernathy"],
  ["800214362", "Baptiste, Jonah", "jonah.baptiste"],
  ["800214378", "Castellanos, Ines", "ines.castellanos"],
  ["800214385", "Dubois, Theo", "theo.dubois"],
  ["800214399", "Eriksen, Solveig", "solveig.eriksen"],
  ["800214402", "Fairweather, Kai", "kai.fairweather"],
  ["800214416", "Gallagher, Niamh", "niamh.gallagher"],
  ["800214423", "Hakimi, Yusuf", "yusuf.hakimi"],
  ["800214437", "Ivanova, Lena", "lena.ivanova"],
  ["800214441", "Jovanovic, Petra", "petra.jovanovic"],
  ["800214458", "Kowalczyk, Adam", "adam.kowalczyk"],
  ["800214464", "Lindqvist, Rosa", "rosa.lindqvist"],
];

const HEADER = ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"];

function classListRows() {
  const label = (text, value) => [text, "", value];
  return [
    ["Fall 2025"],
    ["CLASS LISTS"],
    label("School-Dept:", "School of Creative Arts / Music Studies"),
    ["Course:", "MUS1402", "", "Section:", "010"],
    label("Offered:", "Sep 8, 2025 to Dec 19, 2025"),
    label("Owner Program:", "MUSF - Music Foundations"),
    label("Professors:", "Dana Whitfield, Omar Castellano"),
    label("Hours:", "42"),
    label("Delivery Dept:", "Department of Music Studies"),
    label("Grade Scale:", "Letter Grades (A+ to F)"),
    label("Valid Grades:", "A+, A, A-, B+, B, C+, C, D+, D, F, I"),
    [],
    ["MUS1402 - Harmony and Notation I (4) Section 010 - Lakeside Campus"],
    HEADER,
    ...STUDENTS.map(([id, name, mailbox]) => [
      "LEC",
      id,
      name,
      "MUSF",
      "01",
      "Lakeside",
      "Active",
      `${mailbox}@students.example.org`,
    ]),
    [],
    [`Total Students: ${STUDENTS.length}`],
    [],
    ["Professor's Signature:", "______________", "Date:", "__________", "Chair's Signature:", "______________", "Date:", "__________"],
  ];
}

function makeClassList() {
  const sheet = XLSX.utils.aoa_to_sheet(classListRows());
  sheet["!cols"] = [14, 12, 24, 12, 8, 12, 10, 34].map((wch) => ({ wch }));
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, sheet, "Class List");
  workbook.Props = {
    Title: "Class List",
    Author: "ScoreHarbour",
    CreatedDate: new Date("2025-08-01T00:00:00Z"),
  };
  const bytes = XLSX.write(workbook, { type: "buffer", bookType: "xlsx", compression: true });
  checkClassList(bytes);
  return bytes;
}

/** Reads the workbook back the way the page reads class lists and checks its table. */
function checkClassList(bytes) {
  const workbook = XLSX.read(bytes, { type: "buffer" });
  const firstSheet = workbook.Sheets[workbook.SheetNames[0]];
  const rows = XLSX.utils.sheet_to_json(firstSheet, { header: 1, defval: "", blankrows: false });
  const words = HEADER.map((word) => word.toLowerCase());
  const headerAt = rows.findIndex((row) => {
    const text = row.join(" ").toLowerCase();
    return words.filter((word) => text.includes(word)).length >= 4;
  });
  const filled = (row) => row.filter((cell) => String(cell).trim() !== "").length;
  let end = headerAt + 1;
  while (end < rows.length && filled(rows[end]) >= 3) end++;
  const students = end - headerAt - 1;
  if (rows[headerAt]?.join("|") !== HEADER.join("|") || students !== STUDENTS.length) {
    throw new Error(`The sample class list reads wrong: header at row ${headerAt}, ${students} students.`);
  }
}

// ---------------------------------------------------------------------------

function write(dir, name, bytes) {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, name), bytes);
  console.log(`${join(dir, name)} (${bytes.length} bytes)`);
}

write(publicDir, "favicon.ico", encodeIco([16, 24, 32, 64].map((size) => ({ size, png: pngOfSize(size) }))));
write(publicDir, "ScoreHarbour-Vector-Logo-v01.png", pngOfSize(1024));
write(publicDir, "logo192.png", pngOfSize(192));
write(publicDir, "logo512.png", pngOfSize(512));
write(publicDir, "Example-Class-List.xlsx", makeClassList());
write(iconsDir, "32x32.png", pngOfSize(32));
write(iconsDir, "128x128.png", pngOfSize(128));
write(iconsDir, "128x128@2x.png", pngOfSize(256));
write(iconsDir, "icon.svg", Buffer.from(markSvg()));
