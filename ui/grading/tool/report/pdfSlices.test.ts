import { describe, expect, it } from "vitest";

import { fitFeedbackPicture, isWhiteRow, pdfSlices } from "./pdfSlices";

describe("cutting the capture into pages", () => {
  it.each([
    ["shorter than a page", 500, 1000, [], [{ top: 0, height: 500 }]],
    ["no white row: nominal cuts", 2500, 1000, [], [{ top: 0, height: 1000 }, { top: 1000, height: 1000 }, { top: 2000, height: 500 }]],
    ["lowest white row in the last fifth", 1800, 1000, [850, 950], [{ top: 0, height: 950 }, { top: 950, height: 850 }]],
    ["a white row at 80 % exactly is not taken", 1800, 1000, [800], [{ top: 0, height: 1000 }, { top: 1000, height: 800 }]],
    ["a white row above the last fifth is ignored", 1500, 1000, [500], [{ top: 0, height: 1000 }, { top: 1000, height: 500 }]],
  ])("%s", (_name, height, slice, white, expected) => {
    expect(pdfSlices(height, slice, (row) => white.includes(row))).toEqual(expected);
  });

  it("covers the whole capture with no empty slice", () => {
    const slices = pdfSlices(10_000, 1472, (row) => row % 37 === 0);
    expect(slices.every((slice) => slice.height > 0)).toBe(true);
    expect(slices.reduce((sum, slice) => sum + slice.height, 0)).toBe(10_000);
  });

  it("reads white rows from pixels, ignoring transparency", () => {
    const pixels = new Uint8ClampedArray([255, 250, 245, 0, 255, 255, 255, 255, 250, 250, 244, 255, 255, 255, 255, 255]);
    expect(isWhiteRow(pixels, 2, 0)).toBe(true);
    expect(isWhiteRow(pixels, 2, 1)).toBe(false);
  });

  it("enlarges a tiny picture to the content width and reduces a tall scan to the height", () => {
    expect(fitFeedbackPicture(200, 100)).toMatchObject({ x: 28, y: 50, width: 556, height: 278 });
    const tall = fitFeedbackPicture(1000, 4000);
    expect(tall.height).toBeCloseTo(714);
    expect(tall.x).toBeCloseTo(28 + (556 - 178.5) / 2);
  });
});

describe("a blank capture", () => {
  it("is told from a drawn one", async () => {
    const { hasInk } = await import("./pdfExport");
    const white = new Uint8ClampedArray(4 * 4 * 3).fill(255);
    expect(hasInk(white, 4, 3)).toBe(false);
    white[4 * 4 * 2 + 1] = 20;
    expect(hasInk(white, 4, 3)).toBe(true);
  });
});
