import { describe, expect, it } from "vitest";

import { criterionImagesHtml, feedbackFilesListHtml, feedbackPagesHtml, frameNotesHtml, renderAttachmentsForPrint } from "./mediaReport";

const PNG = "data:image/png;base64,iVBO\nRw0K";

describe("report pieces of feedback media", () => {
  it.each([
    ["a 55-page PDF cut at 40 pages", "long.pdf", 55, 40, "first 40 of 55 pages attached below", ["long.pdf, page 1 of 55", "long.pdf, page 40 of 55"]],
    ["a one-page PDF", "one.pdf", 1, 1, "1 page attached below", ["one.pdf"]],
  ])("%s is listed and titled by its page count", async (_name, name, pageCount, rendered, note, titles) => {
    const result = await renderAttachmentsForPrint([{ id: "p", name, path: `/${name}` }], {
      readBytes: () => Promise.resolve(new Uint8Array([1])),
      renderPdf: () => Promise.resolve({ pageCount, images: Array<string>(rendered).fill(PNG) }),
      renderImage: () => Promise.resolve(PNG),
    });
    expect(feedbackFilesListHtml(result)).toContain(`<span class="ff-note">${note}</span>`);
    const shown = [...feedbackPagesHtml(result).matchAll(/<h3>Feedback notes: ([^<]*)<\/h3>/g)].map((match) => match[1]);
    expect(shown).toHaveLength(rendered);
    expect([shown[0], ...(rendered > 1 ? [shown.at(-1)] : [])]).toEqual(titles);
  });

  it("shows only valid images, whitespace removed, with numbered alternative texts", () => {
    const html = criterionImagesHtml({ images: [{ dataUrl: PNG }, { dataUrl: 'javascript:alert("x")' }, { dataUrl: PNG }] }, "Timing <A>");
    expect(html.match(/<img /g)).toHaveLength(2);
    expect(html).toContain('src="data:image/png;base64,iVBORw0K"');
    expect(html).toContain('alt="Image 2 for Timing &lt;A&gt;"');
    expect(html).not.toContain("javascript");
    expect(criterionImagesHtml({ images: [] })).toBe("");
  });

  it("lists frame notes in frame order with a screenshot column only when needed", () => {
    const html = frameNotesHtml({ frameNotes: [{ id: "b", frame: "20", note: "<b>late</b>" }, { id: "a", frame: "f3", note: "early", image: { dataUrl: PNG } }, { id: "c", frame: "", note: "" }] }, "Timing");
    expect(html.indexOf("Frame 3")).toBeLessThan(html.indexOf("Frame 20"));
    expect(html).toContain("&lt;b&gt;late&lt;/b&gt;");
    expect(html).toContain('<col style="width: 36%">');
    expect(html).toContain('alt="Screenshot for Frame 3, Timing"');
    expect(frameNotesHtml({ frameNotes: [{ frame: " ", note: " " }] })).toBe("");
  });

  it("renders printable files one by one and keeps going after a failure", async () => {
    const attachments = [
      { id: "p", name: "scan.pdf", path: "/scan.pdf" },
      { id: "i", name: "shot.png", path: "/shot.png" },
      { id: "v", name: "talk.mp4", path: "/talk.mp4" },
      { id: "u", name: "unprinted.png", path: "/u.png", print: false },
      { id: "b", name: "broken.pdf", path: "/broken.pdf" },
    ];
    const result = await renderAttachmentsForPrint(attachments, {
      readBytes: (att) => (att.name === "broken.pdf" ? Promise.reject(new Error("Could not open /broken.pdf: gone")) : Promise.resolve(new Uint8Array([1]))),
      renderPdf: () => Promise.resolve({ pageCount: 2, images: [PNG, PNG] }),
      renderImage: () => Promise.resolve(PNG),
    });
    expect(result.listed).toHaveLength(5);
    expect(result.printed.map((entry) => [entry.att.id, entry.images.length, entry.error])).toEqual([
      ["p", 2, null],
      ["i", 1, null],
      ["b", 0, "Could not open /broken.pdf: gone"],
    ]);
    const list = feedbackFilesListHtml(result);
    expect(list).toContain("📎 Feedback Files");
    expect(list).toContain('<span class="ff-note">2 pages attached below</span>');
    expect(list).toContain('<span class="ff-note">video, given separately</span>');
    const pages = feedbackPagesHtml(result);
    expect(pages).toContain("<h3>Feedback notes: scan.pdf, page 2 of 2</h3>");
    expect(pages).toContain("<h3>Feedback notes: shot.png</h3>");
    expect(pages).toContain('<div class="feedback-note-error">broken.pdf could not be added to the report: Could not open /broken.pdf: gone</div>');
    expect(feedbackFilesListHtml({ printed: [], listed: [] })).toBe("");
    const shared = await renderAttachmentsForPrint([{ id: "x", name: "a.pdf", path: "/a.pdf" }, { id: "x", name: "b.mp4", path: "/b.mp4" }], {
      readBytes: () => Promise.resolve(new Uint8Array([1])),
      renderPdf: () => Promise.resolve({ pageCount: 1, images: [PNG] }),
      renderImage: () => Promise.resolve(PNG),
    });
    expect(feedbackFilesListHtml(shared).match(/<span class="ff-note">[^<]*<\/span>/g)).toEqual(['<span class="ff-note">1 page attached below</span>', '<span class="ff-note">video, given separately</span>']);
  });
});
