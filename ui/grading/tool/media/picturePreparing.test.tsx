// A criterion's picture is decoded and scaled in a worker: the page hands it
// the file's bytes and stores what it answers, and meanwhile the strip shows
// that the picture is being prepared while its other controls stay live.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { CriterionImage } from "../../../foundation/model/grading-record/mediaRecords";
import type * as Rendering from "../../../foundation/reports/attachmentRendering";
import { CriterionImageStrip } from "./CriterionImageStrip";
import { prepareFeedbackImage } from "./mediaBrowser";

vi.mock("../../../foundation/reports/attachmentRendering", async (original) => ({
  ...(await original<typeof Rendering>()),
  loadPicture: vi.fn(() => Promise.resolve({ naturalWidth: 40, naturalHeight: 30 })),
  drawJpeg: vi.fn(() => "data:image/jpeg;base64,/9j/"),
}));
const { loadPicture, drawJpeg } = vi.mocked(await import("../../../foundation/reports/attachmentRendering"));

/** Stands in for the picture worker: records what it was sent and answers when the test says. */
class PictureWorker {
  static started: PictureWorker[] = [];
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  sent: { type: string; bytes: Uint8Array } | null = null;
  terminated = false;
  constructor(readonly url: URL) {
    PictureWorker.started.push(this);
  }
  postMessage(data: { type: string; bytes: Uint8Array }): void {
    this.sent = data;
  }
  terminate(): void {
    this.terminated = true;
  }
  answer(data: unknown): void {
    this.onmessage?.(new MessageEvent("message", { data }));
  }
}

const latest = (): PictureWorker => PictureWorker.started.at(-1)!;
const photo = (bytes = "PNG-bytes-of-a-photo", name = "hallway.png") => new File([bytes], name, { type: "image/png" });
const jpeg = new Blob(["JP"], { type: "image/jpeg" });
const asDataUrl = (text: string, type: string) => `data:${type};base64,${btoa(text)}`;

afterEach(() => {
  PictureWorker.started = [];
  vi.unstubAllGlobals();
});

describe("a criterion's picture prepared off the page's thread", () => {
  it.each<[string, unknown, Partial<CriterionImage>]>([
    ["scaled down: the worker's JPEG", { kind: "drawn", width: 1600, height: 1200, scaled: true, jpeg }, { dataUrl: asDataUrl("JP", "image/jpeg"), width: 1600, height: 1200, size: 2 }],
    ["kept as read: the file itself", { kind: "kept", width: 800, height: 600 }, { dataUrl: asDataUrl("PNG-bytes-of-a-photo", "image/png"), width: 800, height: 600 }],
    ["redrawn at its size, and the JPEG the shorter", { kind: "drawn", width: 900, height: 700, scaled: false, jpeg }, { dataUrl: asDataUrl("JP", "image/jpeg"), width: 900, height: 700 }],
    ["redrawn at its size, and the file the shorter", { kind: "drawn", width: 900, height: 700, scaled: false, jpeg: new Blob(["x".repeat(40)]) }, { dataUrl: asDataUrl("PNG-bytes-of-a-photo", "image/png") }],
  ])("%s", async (_case, answer, stored) => {
    vi.stubGlobal("Worker", PictureWorker);
    const prepared = prepareFeedbackImage(photo());
    await waitFor(() => expect(latest().sent).not.toBeNull());
    expect(latest().url.pathname).toMatch(/pictureWorker\.ts$/);
    expect(latest().sent?.type).toBe("image/png");
    expect(new TextDecoder().decode(latest().sent?.bytes)).toBe("PNG-bytes-of-a-photo");
    latest().answer(answer);
    expect(await prepared).toMatchObject({ name: "hallway.png", ...stored });
    expect(latest().terminated).toBe(true);
    // Nothing of the picture was decoded or drawn on the page.
    expect(loadPicture).not.toHaveBeenCalled();
    expect(drawJpeg).not.toHaveBeenCalled();
  });

  it("refuses a file that is no picture, and a worker's answer it cannot trust", async () => {
    vi.stubGlobal("Worker", PictureWorker);
    const unreadable = prepareFeedbackImage(photo("not a picture", "notes.png"));
    await waitFor(() => expect(latest().sent).not.toBeNull());
    latest().answer({ kind: "unreadable" });
    await expect(unreadable).rejects.toThrow("That file could not be read as an image.");
    const odd = prepareFeedbackImage(photo());
    await waitFor(() => expect(latest().sent).not.toBeNull());
    latest().answer({ kind: "drawn", width: 0, height: 10, jpeg });
    await expect(odd).rejects.toThrow("The picture worker gave an unexpected answer.");
  });

  it("shows that the picture is being prepared while the worker works, and the strip's other controls stay live", async () => {
    vi.stubGlobal("Worker", PictureWorker);
    const onAdd = vi.fn();
    const onRemove = vi.fn();
    const shown: CriterionImage = { id: "img-1", name: "earlier.png", dataUrl: "data:image/png;base64,iVBO", width: 1, height: 1, size: 3 };
    render(<CriterionImageStrip images={[shown]} disabled={false} onAdd={onAdd} onRemove={onRemove} criterionName="Timing" />);
    const zone = screen.getByRole("group", { name: "Add images for Timing" });
    fireEvent.change(screen.getByTestId("criterion-image-input"), { target: { files: [photo()] } });

    await waitFor(() => expect(latest().sent).not.toBeNull());
    expect(zone).toHaveAttribute("aria-busy", "true");
    expect(within(zone).getByText("Adding image…")).toBeTruthy();
    expect(zone.querySelector("svg")).toHaveClass("qz-spin");
    fireEvent.click(screen.getByRole("button", { name: "Remove image 1 for Timing" }));
    expect(onRemove).toHaveBeenCalledWith("img-1");

    latest().answer({ kind: "drawn", width: 1600, height: 1200, scaled: true, jpeg });
    await waitFor(() => expect(onAdd).toHaveBeenCalledWith([expect.objectContaining({ width: 1600, height: 1200 })]));
    expect(zone).toHaveAttribute("aria-busy", "false");
    expect(within(zone).queryByText("Adding image…")).toBeNull();
  });

  // Last: once a worker has said it cannot draw, the run prepares its pictures on the page.
  it("prepares on the page's thread when the engine's workers cannot draw, and says so once", async () => {
    vi.stubGlobal("Worker", PictureWorker);
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const first = prepareFeedbackImage(photo());
    await waitFor(() => expect(latest().sent).not.toBeNull());
    latest().answer({ kind: "unsupported", missing: "OffscreenCanvas" });
    expect(await first).toMatchObject({ width: 40, height: 30 });
    expect(loadPicture).toHaveBeenCalledTimes(1);
    await prepareFeedbackImage(photo());
    expect(PictureWorker.started).toHaveLength(1);
    expect(warn.mock.calls).toEqual([["Pictures are prepared on the page's thread: this window's workers have no OffscreenCanvas."]]);
  });
});
