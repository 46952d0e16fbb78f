import { describe, expect, it } from "vitest";

import { sessionExportFileName } from "./sessionExport";

describe("sessionExportFileName", () => {
  it.each([
    ["A1 - Untitled - v001", "A1-Untitled-v001.json"],
    ["  B2 - Lab: report? - v003 ", "B2-Lab-report-v003.json"],
    ["C3 - a/b\\c|d*e\"f<g>h - v010", "C3-abcdefgh-v010.json"],
    ["D4 -\t tab\u0007bell - v001", "D4-tabbell-v001.json"],
    ["", "grading-session.json"],
    [" :?* ", "grading-session.json"],
  ])("%j gives %j", (code, name) => {
    expect(sessionExportFileName(code)).toBe(name);
  });
});
