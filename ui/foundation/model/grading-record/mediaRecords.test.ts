import { describe, expect, it } from "vitest";

import {
  addDecision,
  attachmentKind,
  attachmentStatusNote,
  attachmentType,
  criterionImages,
  dataUrlSize,
  feedbackAttachments,
  fileNameOf,
  formatFileSize,
  frameLabel,
  frameNoteLines,
  frameNotesOf,
  imagePlan,
  isDataUrlOfType,
  isImageDataUrl,
  normalizeAttachment,
  sortFrameNotes,
  storeJpeg,
  studentLabel,
  withAddedImages,
  type FrameNote,
} from "./mediaRecords";

const PNG = "data:image/png;base64,iVBORw0KGgo=";

describe("frame labels and order", () => {
  it.each([
    ["f37", "Frame 37"],
    ["37", "Frame 37"],
    ["Frame 12", "Frame 12"],
    ["frames 24 - 36", "Frames 24–36"],
    ["24–36", "Frames 24–36"],
    ["24 to 36", "Frames 24–36"],
    ["FR. 5", "Frame 5"],
    ["intro", "Frame intro"],
    ["  ", ""],
  ])("%j reads %j", (frame, label) => expect(frameLabel(frame)).toBe(label));

  it("sorts by the first number, keeps ties in order and puts notes without digits last", () => {
    const note = (id: string, frame: string): FrameNote => ({ id, frame, note: "", image: null });
    const sorted = sortFrameNotes([note("a", "intro"), note("b", "10"), note("c", "f9"), note("d", "9-12"), note("e", "end")]);
    expect(sorted.map((entry) => entry.id)).toEqual(["c", "d", "b", "a", "e"]);
  });

  it("gives lines only for notes with text, collapsed, sorted", () => {
    const grading = {
      frameNotes: [
        { id: "1", frame: "12", note: "  arm   pops\n through " },
        { id: "2", frame: "3", note: "" },
        { id: "3", frame: "", note: "overall timing" },
        "junk",
      ],
    };
    expect(frameNoteLines(grading)).toEqual(["Frame 12: arm pops through", "overall timing"]);
  });
});

describe("data URL checks", () => {
  it.each([
    [PNG, true],
    ["DATA:IMAGE/SVG+XML;BASE64,PHN2Zz4=", true],
    ["data:image/png;base64,abc\n def==", true],
    ["data:image/png,<svg onload=alert(1)>", false],
    ["data:text/html;base64,PHNjcmlwdD4=", false],
    ["javascript:alert(1)", false],
    ["data:image/png;base64,abc\"onerror=x", false],
    [42, false],
  ])("%j is an image data URL: %j", (value, expected) => expect(isImageDataUrl(value)).toBe(expected));

  it.each([
    ["data:application/pdf;base64,JVBERi0=", "application/pdf", true],
    ["data:image/png;base64,iVBO", "application/pdf", false],
    ["data:application/pdf;base64,JVBERi0=", "image/", false],
    ["data:image/jpeg;base64,/9j/", "image/", true],
    ["data:application/pdf,%25PDF", "application/pdf", false],
  ])("%j of type %j: %j", (value, type, expected) => expect(isDataUrlOfType(value, type)).toBe(expected));

  it.each([
    ["data:image/png;base64,QUJD", 3],
    ["data:image/png;base64,QUI=", 2],
    ["data:image/png;base64,QQ==", 1],
    ["data:image/png;base64,", 0],
  ])("%j holds %d bytes", (url, bytes) => expect(dataUrlSize(url)).toBe(bytes));
});

describe("image decisions", () => {
  it.each([
    ["small PNG kept", 1200, 900, 250_000, "image/png", { width: 1200, height: 900, keep: true, scaled: false }],
    ["larger PNG redrawn at its size", 1200, 900, 400_000, "image/png", { width: 1200, height: 900, keep: false, scaled: false }],
    ["wide picture scaled", 3200, 1000, 10_000, "image/png", { width: 1600, height: 500, keep: false, scaled: true }],
    ["GIF under 2 MiB kept", 800, 600, 1_500_000, "image/gif", { width: 800, height: 600, keep: true, scaled: false }],
    ["wide GIF scaled", 1800, 600, 100_000, "image/gif", { width: 1600, height: 533, keep: false, scaled: true }],
    ["tall portrait scaled by its height", 900, 4000, 10, "image/jpeg", { width: 360, height: 1600, keep: false, scaled: true }],
  ])("%s", (_name, width, height, bytes, type, plan) => expect(imagePlan(width, height, bytes, type)).toEqual(plan));

  it.each([
    ["a redrawn picture of its own size whose JPEG is shorter", { width: 1200, height: 900, keep: false, scaled: false }, 10, 20, true],
    ["a redrawn picture of its own size whose JPEG is longer", { width: 1200, height: 900, keep: false, scaled: false }, 30, 20, false],
    ["a scaled picture, whatever its JPEG's length", { width: 1600, height: 500, keep: false, scaled: true }, 30, 20, true],
  ])("stores the JPEG of %s: %j", (_name, plan, jpegLength, fileLength, stored) => {
    expect(storeJpeg(plan, "j".repeat(jpegLength), "f".repeat(fileLength))).toBe(stored);
  });

  it("pictures and frame notes stored without an id are told apart and keep their ids, so one of them can be removed alone", () => {
    const grading = { images: [{ name: "a", dataUrl: PNG }, { name: "b", dataUrl: PNG }, { id: "", name: "c", dataUrl: PNG }] };
    const [first] = criterionImages(grading);
    expect(new Set(criterionImages(grading).map((image) => image.id)).size).toBe(3);
    expect(criterionImages(grading)[0]?.id).toBe(first?.id);
    // As the page removes one: the list read again, without that id.
    expect(criterionImages(grading).filter((image) => image.id !== first?.id).map((image) => image.name)).toEqual(["b", "c"]);
    const notes = { frameNotes: [{ frame: "3", note: "a" }, { frame: "4", note: "b" }] };
    expect(frameNotesOf(notes).map((note) => note.id)).toEqual(frameNotesOf(notes).map((note) => note.id));
    expect(new Set(frameNotesOf(notes).map((note) => note.id)).size).toBe(2);
  });

  it("keeps the valid images first and stores at most eight", () => {
    const image = (id: string) => ({ id, name: id, dataUrl: PNG, width: 1, height: 1, size: 8 });
    const grading = { images: [...Array.from({ length: 7 }, (_, i) => image(`old${i}`)), { id: "bad", dataUrl: "javascript:x" }] };
    const stored = withAddedImages(grading, [image("n1"), image("n2"), image("n3")]);
    expect(stored.map((entry) => entry.id)).toEqual(["old0", "old1", "old2", "old3", "old4", "old5", "old6", "n1"]);
  });
});

describe("feedback files", () => {
  it.each([
    ["scan.PDF", "", "pdf", "application/pdf"],
    ["shot.png", "", "image", "image/png"],
    ["clip.mov", "", "video", "video/quicktime"],
    ["blob", "image/webp", "image", "image/webp"],
    ["notes.txt", "", "other", "application/octet-stream"],
    ["take.mkv", "", "video", "application/octet-stream"],
  ])("%j (%j) is a %s of type %s", (name, type, kind, media) => {
    expect(attachmentKind(name, type)).toBe(kind);
    expect(attachmentType(name, type)).toBe(media);
  });

  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1536, "2 KB"],
    [10 * 1024 * 1024, "10.0 MB"],
    [3 * 1024 ** 3, "3.00 GB"],
  ])("%d bytes read %j", (bytes, label) => expect(formatFileSize(bytes)).toBe(label));

  it.each([
    [{ name: " Zoë Tremblay ", id: " 1001 " }, "Zoë Tremblay (1001)"],
    [{ name: "Zoë Tremblay 1001", id: "1001" }, "Zoë Tremblay 1001"],
    [{ name: "", id: "1001" }, "1001"],
    [{}, "Student"],
  ])("student %j is labelled %j", (student, label) => expect(studentLabel(student)).toBe(label));

  it("reads older records and keeps videos out of print", () => {
    expect(normalizeAttachment({ id: "x", fileName: "old.pdf", base64Data: "data:application/pdf;base64,JVBE" })).toMatchObject({
      name: "old.pdf",
      dataUrl: "data:application/pdf;base64,JVBE",
      kind: "pdf",
      print: true,
      path: null,
    });
    expect(normalizeAttachment({ id: "v", name: "talk.mp4", path: "/p/talk.mp4", print: true })).toMatchObject({ kind: "video", print: false });
    expect(normalizeAttachment("nope")).toBeNull();
    // Without an id (or with a number) a record is named alike each time it is read, so the page finds the file the panel shows.
    const bare = { name: "old.png", dataUrl: PNG };
    expect(normalizeAttachment(bare)?.id).toMatch(/^ff-/);
    expect(feedbackAttachments({ attachments: [bare] })[0]?.id).toBe(normalizeAttachment(bare)?.id);
    expect(normalizeAttachment({ id: 7, name: "n.png", dataUrl: PNG })?.id).toBe("7");
    expect(feedbackAttachments({ attachments: [{ name: "nothing.pdf" }, { name: "a.png", path: "/a.png" }] }).map((att) => att.name)).toEqual(["a.png"]);
  });

  it.each([
    ["no project, 12 MB PDF", "big.pdf", "application/pdf", 12 * 1024 * 1024, false, "big.pdf is larger than 10.0 MB. Set a project on Home to attach large files."],
    ["no project, video", "talk.mp4", "video/mp4", 10, false, "talk.mp4: videos and other files are kept in the project folder. Set a project on Home to attach them."],
    ["no project, 2 MB PNG", "a.png", "image/png", 2 * 1024 * 1024, false, "inline"],
    ["project, 600 MB video", "long.mp4", "video/mp4", 600 * 1024 * 1024, true, "long.mp4 is too large to drop in. Use Add files… instead."],
    ["project, 100 MB video", "long.mp4", "video/mp4", 100 * 1024 * 1024, true, "send"],
  ])("%s", (_name, file, type, size, store, expected) => {
    const decision = addDecision(file, type, size, store);
    expect(decision.action === "refuse" ? decision.problem : decision.action).toBe(expected);
  });

  it.each([
    ["", "image/png", "Pasted image.png"],
    ["", "image/svg+xml", "Pasted image.png"],
    ["", "image/jpeg", "Pasted image.jpeg"],
    ["scan.pdf", "application/pdf", "scan.pdf"],
  ])("a file named %j of type %j is called %j", (name, type, expected) => expect(fileNameOf(name, type)).toBe(expected));

  it("tells how each listed file is given", () => {
    const pdf = normalizeAttachment({ id: "p", name: "s.pdf", path: "/s.pdf" })!;
    const entry = (pageCount: number, images: number, error: string | null = null) => ({ att: pdf, images: Array(images).fill(PNG), pageCount, error });
    expect(attachmentStatusNote(pdf, entry(55, 40))).toBe("first 40 of 55 pages attached below");
    expect(attachmentStatusNote(pdf, entry(1, 1))).toBe("1 page attached below");
    expect(attachmentStatusNote(pdf, entry(3, 3))).toBe("3 pages attached below");
    expect(attachmentStatusNote(pdf, entry(0, 0, "bad"))).toBe("could not be added");
    expect(attachmentStatusNote(pdf, undefined)).toBe("not printed");
    expect(attachmentStatusNote(normalizeAttachment({ name: "v.mp4", path: "/v" })!, undefined)).toBe("video, given separately");
    expect(attachmentStatusNote(normalizeAttachment({ name: "v.zip", path: "/v" })!, undefined)).toBe("given separately");
  });
});
