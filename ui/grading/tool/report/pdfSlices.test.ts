import { afterEach, describe, expect, it, vi } from "vitest";

import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { FeedbackAttachment } from "../../../foundation/model/grading-record/mediaRecords";
import { gradeReportHtml } from "./gradeReport";
import { fitFeedbackPicture, isWhiteRow, pdfSlices, pdfTitleText } from "./pdfSlices";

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

describe("a feedback page's title", () => {
  // Written in the report's own font: Latin, Greek and Cyrillic as they are, other scripts as "?".
  it.each([
    ["Feedback notes: Zoë’s essay – “draft” … €.pdf", "Feedback notes: Zoë’s essay – “draft” … €.pdf"],
    ["Feedback notes: Отзыв Анны Петровой.pdf, page 1 of 2", "Feedback notes: Отзыв Анны Петровой.pdf, page 1 of 2"],
    ["Σχόλια: Ἑλένη Παπαδοπούλου.png", "Σχόλια: Ἑλένη Παπαδοπούλου.png"],
    ["Feedback notes: Nguyễn Thị Ánh, Łukasz Żółć.pdf", "Feedback notes: Nguyễn Thị Ánh, Łukasz Żółć.pdf"],
    ["Feedback notes: 王芳 作业.pdf", "Feedback notes: ?? ??.pdf"],
    ["Feedback notes: 📎 notes.pdf", "Feedback notes: ? notes.pdf"],
    ["Feedback notes: Zoe\u0308.png", "Feedback notes: Zoë.png"],
  ])("%j is written as %j", async (title, written) => {
    expect(pdfTitleText(title)).toBe(written);
    const [{ jsPDF }, { useReportFont, REPORT_FONT }] = await Promise.all([import("jspdf"), import("./font/reportSans")]);
    const pdf = new jsPDF({ unit: "pt", format: "letter", orientation: "portrait" });
    useReportFont(pdf);
    pdf.text(pdfTitleText(title), 28, 38);
    const output = pdf.output();
    expect(output).toContain(`/BaseFont /${REPORT_FONT}`);
    expect(output).toContain("/FontFile2");
    // One glyph per character, none of them the missing-glyph box.
    const glyphs = /<([0-9A-Fa-f]+)> Tj/.exec(output)?.[1]?.match(/.{4}/g) ?? [];
    expect(glyphs).toHaveLength([...written].length);
    expect(glyphs).not.toContain("0000");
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

describe("the PDF of a report", () => {
  afterEach(() => {
    vi.doUnmock("html2canvas");
    vi.doUnmock("jspdf");
    vi.doUnmock("../../../foundation/downloads/downloadBridge");
    vi.restoreAllMocks();
    vi.resetModules();
  });

  // The frame's document has no layout here: fonts are ready and every picture is loaded, 200 × 100.
  const frameWithoutLayout = (): void => {
    const contentDocument = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentDocument");
    vi.spyOn(HTMLIFrameElement.prototype, "contentDocument", "get").mockImplementation(function (this: HTMLIFrameElement) {
      const doc = contentDocument?.get?.call(this) as Document | null;
      if (doc !== null && (doc as { fonts?: unknown }).fonts === undefined) {
        Object.defineProperty(doc, "fonts", { value: { ready: Promise.resolve() } });
        const images = (doc.defaultView as unknown as { HTMLImageElement: typeof HTMLImageElement }).HTMLImageElement.prototype;
        Object.defineProperty(images, "complete", { get: () => true });
        Object.defineProperty(images, "naturalWidth", { get: () => 200 });
        Object.defineProperty(images, "naturalHeight", { get: () => 100 });
      }
      return doc;
    });
  };

  /** The image of the probe html2canvas adds to the page's body to find a font's baseline, shaped as the library shapes it. */
  const fontProbeImage = (): { image: HTMLImageElement; remove: () => void } => {
    const probe = document.createElement("div");
    Object.assign(probe.style, { visibility: "hidden", fontFamily: "Liberation Sans", fontSize: "13.6px", margin: "0", padding: "0", whiteSpace: "nowrap" });
    document.body.append(probe);
    const image = document.createElement("img");
    image.style.verticalAlign = "baseline";
    const text = document.createElement("span");
    text.textContent = "Hidden Text";
    probe.append(text, image);
    return { image, remove: () => probe.remove() };
  };

  it("lets html2canvas find the baseline of the report's texts on this page, whose images are blocks, so no text is drawn below its place", async () => {
    vi.resetModules();
    // The page's own base styles, as the interface has them.
    const pageStyles = document.createElement("style");
    pageStyles.textContent = "img { display: block; vertical-align: middle; }";
    document.head.append(pageStyles);
    const shown: string[] = [];
    const probeDisplay = (): string => {
      const probe = fontProbeImage();
      const display = getComputedStyle(probe.image).display;
      probe.remove();
      return display;
    };
    vi.doMock("html2canvas", () => ({
      default: () => {
        shown.push(probeDisplay(), getComputedStyle(document.body.appendChild(document.createElement("img"))).display);
        return Promise.reject(new Error("captured"));
      },
    }));
    frameWithoutLayout();
    try {
      const { exportReportPdf } = await import("./pdfExport");
      await expect(exportReportPdf("<p>Report</p>", "report.pdf")).rejects.toThrow("captured");
      // During the capture the probe's image sits on the text's line, and the page's other images are as they were; afterwards all are as before.
      expect(shown).toEqual(["inline", "block"]);
      expect(probeDisplay()).toBe("block");
      expect(document.querySelector("iframe")).toBeNull();
    } finally {
      pageStyles.remove();
      document.body.querySelectorAll("img").forEach((image) => image.remove());
    }
  });

  const file = (id: string, name: string, kind: "pdf" | "image"): FeedbackAttachment => ({ id, name, kind, type: "", size: 1, path: null, dataUrl: null, pages: null, print: true, addedAt: null });
  const shot = "data:image/png;base64,iVBORw0KGgo=";

  it("places the report's pages, then each printed feedback page on a page of its own under its heading, the small picture enlarged", async () => {
    vi.resetModules();
    const log: string[] = [];
    // A capture of a content width's pixels (ratio 1) with no white row: cut at the nominal height of 736.
    const capture = { width: 556, height: 1000, getContext: () => ({ getImageData: () => ({ data: new Uint8ClampedArray(556 * 1000 * 4) }) }) };
    vi.doMock("html2canvas", () => ({ default: () => Promise.resolve(capture) }));
    vi.doMock("jspdf", () => ({
      jsPDF: class {
        addPage() {
          log.push("page");
        }
        addFileToVFS(name: string) {
          log.push(`font file ${name}`);
        }
        addFont() {}
        setFont(name: string) {
          log.push(`font ${name}`);
        }
        setFontSize() {}
        splitTextToSize(text: string) {
          return [text];
        }
        text(lines: string[], x: number, y: number) {
          log.push(`title ${lines.join(" ")} at ${x},${y}`);
        }
        addImage(_data: string, _format: string, x: number, y: number, width: number, height: number) {
          log.push(`image ${x},${y} ${width}x${height}`);
        }
        output() {
          return new ArrayBuffer(1);
        }
      },
    }));
    const saveDownload = vi.fn(() => Promise.resolve("/exports/report.pdf"));
    vi.doMock("../../../foundation/downloads/downloadBridge", () => ({ saveDownload }));
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue({ drawImage() {}, fillRect() {} } as unknown as CanvasRenderingContext2D);
    vi.spyOn(HTMLCanvasElement.prototype, "toDataURL").mockReturnValue("data:image/jpeg;base64,AA==");
    frameWithoutLayout();

    const notes = file("ff-1", "notes.pdf", "pdf");
    const photo = file("ff-2", "sketch.png", "image");
    const html = gradeReportHtml({
      record: { student: { name: "Ana" }, course: {}, assignment: { name: "A1" }, rubricGrading: {}, feedback: {}, videoLinks: [] } as unknown as GradingData,
      rubric: null,
      score: { finalScore: 0, rawScore: 0, penaltyPercentage: 0, total: 10 },
      switches: {},
      files: {
        listed: [notes, photo],
        printed: [
          { att: notes, images: [shot, shot, shot], pageCount: 3, error: null },
          { att: photo, images: [shot], pageCount: 1, error: null },
        ],
      },
    });
    const { exportReportPdf } = await import("./pdfExport");
    expect(await exportReportPdf(html, "grade_report_Ana_A1.pdf")).toBe("/exports/report.pdf");

    const feedbackPage = (title: string) => ["page", `title Feedback notes: ${title} at 28,38`, "image 28,50 556x278"];
    expect(log).toEqual([
      "font file ReportSans.ttf",
      "font ScoreHarbourReportSans",
      "image 28,28 556x736",
      "page",
      "image 28,28 556x264",
      ...feedbackPage("notes.pdf, page 1 of 3"),
      ...feedbackPage("notes.pdf, page 2 of 3"),
      ...feedbackPage("notes.pdf, page 3 of 3"),
      ...feedbackPage("sketch.png"),
    ]);
    expect(saveDownload).toHaveBeenCalledWith(expect.any(Uint8Array), "grade_report_Ana_A1.pdf");
    expect(document.querySelector("iframe")).toBeNull();
  });
});
