// Feedback files that cannot be read for print say so on their row as they
// are added, with "Print" left off, and the report gives the same reason from
// the same check. The files are made by our fixture script; pdf.js reads the
// PDFs as in the window, and the web engine's decoder is stood in for by one
// that knows PNG, as the engine here does not know HEIC.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../../../foundation/bridge/fakeHostBridge";
import { feedbackAttachments, type FeedbackAttachment } from "../../../foundation/model/grading-record/mediaRecords";
import { PRINT_RENDERING } from "../../../foundation/reports/attachmentCheck";
import type * as Rendering from "../../../foundation/reports/attachmentRendering";
import { renderAttachmentsForPrint, feedbackFilesListHtml, feedbackPagesHtml } from "../../../foundation/reports/mediaReport";
import { FeedbackFilesPanel } from "./FeedbackFilesPanel";

const FIXTURES = join(import.meta.dirname, "../../../../tests/fixtures/feedback-files");
const fixture = (name: string): Uint8Array => new Uint8Array(readFileSync(join(FIXTURES, name)));

const bytesOfDataUrl = (url: string): Uint8Array => Uint8Array.from(atob(url.slice(url.indexOf(",") + 1)), (c) => c.charCodeAt(0));
const isPng = (bytes: Uint8Array): boolean => [137, 80, 78, 71].every((byte, index) => bytes[index] === byte);

vi.mock("../../../foundation/reports/attachmentRendering", async (original) => {
  const real = await original<typeof Rendering>();
  const pdfjs = await import("pdfjs-dist/legacy/build/pdf.mjs");
  return {
    ...real,
    // pdf.js reads the file; the page is not drawn, there is no canvas here.
    renderPdfPages: vi.fn(async (bytes: Uint8Array, { maxPages = 40 }: { maxPages?: number } = {}) => {
      const document_ = await pdfjs.getDocument({ data: bytes.slice(), isEvalSupported: false, verbosity: 0 }).promise;
      try {
        const count = Math.min(document_.numPages, maxPages);
        for (let index = 1; index <= count; index += 1) await document_.getPage(index);
        return { pageCount: document_.numPages, images: Array<string>(count).fill("data:image/jpeg;base64,AA==") };
      } finally {
        void document_.destroy();
      }
    }),
    attachmentUrl: vi.fn(async (att: FeedbackAttachment) => ({ url: `data:${att.type};base64,${btoa(String.fromCharCode(...(await real.attachmentBytes(att))))}`, revoke: () => {} })),
    loadPicture: vi.fn((url: string, failure: string) => {
      const bytes = bytesOfDataUrl(url);
      if (!isPng(bytes)) return Promise.reject(new Error(failure));
      const view = new DataView(bytes.buffer);
      return Promise.resolve({ naturalWidth: view.getUint32(16), naturalHeight: view.getUint32(20) } as HTMLImageElement);
    }),
    drawJpeg: vi.fn(() => "data:image/jpeg;base64,AA=="),
    printableImage: vi.fn(() => Promise.resolve("data:image/png;base64,AA==")),
  };
});

const { renderPdfPages, loadPicture } = vi.mocked(await import("../../../foundation/reports/attachmentRendering"));

const FILES: [name: string, type: string, problem: string | null][] = [
  ["locked-notes.pdf", "application/pdf", "Cannot be printed: The PDF is locked with a password."],
  ["cut-off-notes.pdf", "application/pdf", "Cannot be printed: Invalid PDF structure."],
  ["phone-photo.heic", "image/heic", "Cannot be printed: The image could not be read."],
  ["marked-notes.pdf", "application/pdf", null],
  ["ball-frame.png", "image/png", null],
];

function Student({ onRecords }: { onRecords: (list: FeedbackAttachment[]) => void }) {
  const [attachments, setAttachments] = useState<FeedbackAttachment[]>([]);
  return (
    <FeedbackFilesPanel
      attachments={attachments}
      student={{ name: "Ines Vogel" }}
      disabled={false}
      onAdd={(added) =>
        setAttachments((current) => {
          const next = [...current, ...added];
          onRecords(next);
          return next;
        })
      }
      onChange={(id, fields) => setAttachments((current) => feedbackAttachments({ attachments: current }).map((att) => (att.id === id ? { ...att, ...fields } : att)))}
      onRemove={() => {}}
      onView={() => {}}
    />
  );
}

describe("feedback files that cannot be read for print", () => {
  it("say why on their row as they are added, with Print left off; the readable ones are ticked", async () => {
    installFakeHostBridge();
    let records: FeedbackAttachment[] = [];
    render(<Student onRecords={(list) => (records = list)} />);
    const files = FILES.map(([name, type]) => new File([fixture(name) as BlobPart], name, { type }));
    fireEvent.drop(screen.getByRole("region", { name: "Feedback files" }), { dataTransfer: { types: ["Files"], files } });

    await waitFor(() => expect(screen.getAllByRole("listitem")).toHaveLength(FILES.length));
    // Each row is shown once its file has been read: the problem is there with it, not later.
    const rows = screen.getAllByRole("listitem");
    expect(
      rows.map((row) => [
        row.querySelector(".qz-ffile-name")?.textContent,
        row.querySelector(".qz-ffile-problem")?.textContent ?? null,
        within(row).getByRole<HTMLInputElement>("checkbox", { name: "Print" }).checked,
        within(row).getByRole<HTMLInputElement>("checkbox", { name: "Print" }).disabled,
      ]),
    ).toEqual(FILES.map(([name, , problem]) => [name, problem, problem === null, problem !== null]));
    expect(records.map((att) => [att.name, att.print])).toEqual(FILES.map(([name, , problem]) => [name, problem === null]));
    expect(screen.getByText("2 of 5 printed with the report · Kept in this session. Set a project on Home to keep videos and large files.")).toBeTruthy();
    expect(screen.queryByRole("status")).toBeNull();

    // The report of an older session that had them all ticked gives the same reasons, from the same check:
    // no file is read for it again, and only the readable ones are drawn.
    const thumbnailsMade = renderPdfPages.mock.calls.length + loadPicture.mock.calls.length;
    const result = await renderAttachmentsForPrint(
      records.map((att) => ({ ...att, print: true })),
      PRINT_RENDERING,
    );
    expect(renderPdfPages.mock.calls.length + loadPicture.mock.calls.length).toBe(thumbnailsMade + 1);
    expect(result.printed.map((entry) => [entry.att.name, entry.error])).toEqual([
      ["locked-notes.pdf", "The PDF is locked with a password."],
      ["cut-off-notes.pdf", "Invalid PDF structure."],
      ["phone-photo.heic", "The image could not be read."],
      ["marked-notes.pdf", null],
      ["ball-frame.png", null],
    ]);
    expect(feedbackPagesHtml(result)).toContain('<div class="feedback-note-error">locked-notes.pdf could not be added to the report: The PDF is locked with a password.</div>');
    expect(feedbackFilesListHtml(result)).toContain('<span class="ff-name">marked-notes.pdf</span><span class="ff-note">2 pages attached below</span>');
  });
});
