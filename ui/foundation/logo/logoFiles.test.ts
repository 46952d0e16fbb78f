import { describe, expect, it } from "vitest";

import { checkLogoFile, formatFileSize, imageFormatLabel, logoPrintHints, MAX_LOGO_BYTES, REPORT_EXPORTS, type ChosenFile } from "./logoFiles";

describe("checkLogoFile", () => {
  it.each<[ChosenFile | null, string | null]>([
    [null, "No file was chosen."],
    [{ name: "big.png", type: "image/png", size: MAX_LOGO_BYTES }, "big.png is 5.0 MB. Logos must be under 5 MB."],
    [{ name: "big.png", type: "image/png", size: MAX_LOGO_BYTES - 1 }, null],
    [{ name: "logo.bmp", type: "image/bmp", size: 10 }, "logo.bmp is not a PNG, JPG, SVG, GIF or WebP image."],
    [{ name: "", type: "image/bmp", size: 10 }, "This file is not a PNG, JPG, SVG, GIF or WebP image."],
    [{ name: "crest.svg", type: "image/svg+xml", size: 2048 }, null],
    [{ name: "crest.webp", size: 2048 }, "crest.webp is not a PNG, JPG, SVG, GIF or WebP image."],
  ])("%j: %j", (file, reason) => {
    expect(checkLogoFile(file)).toBe(reason);
  });
});

describe("formatFileSize", () => {
  it.each<[number | null | undefined, string]>([
    [0, "0 KB"],
    [undefined, "0 KB"],
    [512, "512 bytes"],
    [1536, "2 KB"],
    [3_000_000, "2.9 MB"],
    [1024 * 1024, "1.0 MB"],
  ])("%j is %j", (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });
});

describe("imageFormatLabel", () => {
  it.each<[string | null, string | null, string]>([
    ["data:image/svg+xml;base64,PHN2Zz4=", null, "SVG"],
    [null, "logo.JPEG", "JPG"],
    ["data:image/png;base64,iVBOR", "logo.jpg", "PNG"],
    ["data:text/plain,hi", "crest.webp", "WEBP"],
    [null, "noextension", "Image"],
    [null, null, "Image"],
  ])("%j, %j gives %j", (dataUrl, fileName, label) => {
    expect(imageFormatLabel(dataUrl, fileName)).toBe(label);
  });
});

describe("logoPrintHints", () => {
  it("warns twice about a small, tall logo", () => {
    expect(logoPrintHints({ width: 150, height: 400, format: "PNG" })).toEqual([
      { tone: "warn", text: "It is small (150 \u00d7 400 px), so it may look blurry when printed. A version at least 400 px wide prints sharply." },
      {
        tone: "warn",
        text: "It is tall and narrow, so it will print quite small. A wide (landscape) version of your logo reads better in a report header.",
      },
    ]);
  });

  it.each([
    [{ width: 150, height: 100, format: "SVG" }, "Vector logo: it prints sharply at any size."],
    [{ width: 800, height: 300, format: "PNG" }, "Good size for printing."],
    [{ width: 0, height: 0, format: "PNG" }, "Good size for printing."],
  ])("gives one good hint for %j", (image, text) => {
    expect(logoPrintHints(image)).toEqual([{ tone: "good", text }]);
  });
});

it("lists the five exports that print the logo, in order", () => {
  expect(REPORT_EXPORTS.map((entry) => entry.tabId)).toEqual([
    "assignment-prompt-generator",
    "rubric-creator",
    "grading-tool",
    "class-manager",
    "gradebook",
  ]);
});
