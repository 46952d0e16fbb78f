import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { CriterionImageStrip } from "./CriterionImageStrip";
import { FrameNotesPanel } from "./FrameNotesPanel";
import * as browser from "./mediaBrowser";
import type { CriterionImage, FrameNote } from "../../../foundation/model/grading-record/mediaRecords";

const image = (id: string): CriterionImage => ({ id, name: id, dataUrl: "data:image/png;base64,iVBO", width: 1, height: 1, size: 3 });
const png = (name: string) => new File(["x"], name, { type: "image/png" });

function drop(target: Element, files: File[]): void {
  const dataTransfer = { types: ["Files"], files, items: files.map((file) => ({ kind: "file", type: file.type, getAsFile: () => file })) };
  fireEvent.drop(target, { dataTransfer });
}

describe("the criterion image strip", () => {
  it("adds only up to eight images and tells how many were left out and unreadable", async () => {
    vi.spyOn(browser, "prepareFeedbackImage").mockImplementation((file: File) => (file.name === "bad.png" ? Promise.reject(new Error("no")) : Promise.resolve(image(file.name))));
    const onAdd = vi.fn();
    render(<CriterionImageStrip images={Array.from({ length: 6 }, (_, i) => image(`i${i}`))} disabled={false} onAdd={onAdd} onRemove={() => {}} criterionName="Timing" />);
    drop(screen.getByRole("group", { name: "Add images for Timing" }), [png("a.png"), png("bad.png"), png("c.png"), png("d.png")]);
    await waitFor(() => expect(onAdd).toHaveBeenCalledWith([image("a.png")]));
    expect(screen.getByRole("status").textContent).toBe("1 file could not be read as an image. Only 8 images are allowed per criterion, so 2 were not added.");
  });

  it("a dropped text file adds nothing and says nothing", () => {
    const onAdd = vi.fn();
    render(<CriterionImageStrip images={[]} disabled={false} onAdd={onAdd} onRemove={() => {}} />);
    drop(screen.getByRole("group", { name: "Add images for criterion" }), [new File(["x"], "notes.txt", { type: "text/plain" })]);
    expect(onAdd).not.toHaveBeenCalled();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("says the strip is full and adds nothing", () => {
    const onAdd = vi.fn();
    render(<CriterionImageStrip images={Array.from({ length: 8 }, (_, i) => image(`i${i}`))} disabled={false} onAdd={onAdd} onRemove={() => {}} />);
    drop(screen.getByRole("group", { name: "Add images for criterion" }), [png("a.png")]);
    expect(screen.getByRole("status").textContent).toBe("This criterion already has the maximum of 8 images. Remove one to add another.");
    expect(onAdd).not.toHaveBeenCalled();
  });
});

describe("the frame notes panel", () => {
  it("opens with one empty note for a criterion without notes, but not while disabled", () => {
    const onChange = vi.fn();
    const onToggle = vi.fn();
    const { rerender } = render(<FrameNotesPanel notes={[]} open={false} disabled={true} onChange={onChange} onToggle={onToggle} />);
    fireEvent.click(screen.getByRole("button", { name: "Add frame notes" }));
    expect(onChange).not.toHaveBeenCalled();
    rerender(<FrameNotesPanel notes={[]} open={false} disabled={false} onChange={onChange} onToggle={onToggle} />);
    fireEvent.click(screen.getByRole("button", { name: "Add frame notes" }));
    expect(onToggle).toHaveBeenCalledWith(true);
    expect(onChange.mock.calls[0]?.[0]).toHaveLength(1);
  });

  it("with 19 notes, three dropped screenshots add one note and report two left out", async () => {
    vi.spyOn(browser, "prepareFeedbackImage").mockImplementation((file: File) => Promise.resolve(image(file.name)));
    const notes: FrameNote[] = Array.from({ length: 19 }, (_, i) => ({ id: `n${i}`, frame: String(i), note: "x", image: null }));
    const onChange = vi.fn();
    render(<FrameNotesPanel notes={notes} open={true} disabled={false} onChange={onChange} onToggle={() => {}} criterionName="Timing" />);
    drop(screen.getByRole("group", { name: "Frame notes for Timing" }), [png("a.png"), png("b.png"), png("c.png")]);
    await waitFor(() => expect(onChange).toHaveBeenCalled());
    const list = onChange.mock.calls[0]?.[0] as FrameNote[];
    expect(list).toHaveLength(20);
    expect(list[19]?.image?.id).toBe("a.png");
    expect(document.querySelector(".qz-image-message")?.textContent).toBe("Only 20 frame notes are allowed per criterion, so 2 screenshots were not added.");
  });

  it.each([
    ["without a screenshot gets it", null, 1, "b.png"],
    ["with a screenshot starts a new note", image("old"), 2, "old"],
  ])("a screenshot pasted into a row's note box: the row %s", async (_case, shot, length, rowShot) => {
    vi.spyOn(browser, "prepareFeedbackImage").mockImplementation((file: File) => Promise.resolve(image(file.name)));
    const onChange = vi.fn();
    render(<FrameNotesPanel notes={[{ id: "n1", frame: "12", note: "Arc", image: shot }]} open={true} disabled={false} onChange={onChange} onToggle={() => {}} criterionName="Timing" />);
    const file = png("b.png");
    fireEvent.paste(screen.getByRole("textbox", { name: "Note for Frame 12" }), {
      clipboardData: { types: ["Files"], getData: () => "", files: [file], items: [{ kind: "file", type: "image/png", getAsFile: () => file }] },
    });
    await waitFor(() => expect(onChange).toHaveBeenCalled());
    const list = onChange.mock.calls[0]?.[0] as FrameNote[];
    expect(list).toHaveLength(length);
    expect(list[0]).toMatchObject({ id: "n1", note: "Arc", image: { id: rowShot } });
    if (length === 2) expect(list[1]?.image?.id).toBe("b.png");
  });

  it("counts only notes with content when closed", () => {
    const notes: FrameNote[] = [
      { id: "a", frame: "3", note: "", image: null },
      { id: "b", frame: "", note: "", image: null },
    ];
    render(<FrameNotesPanel notes={notes} open={false} disabled={false} onChange={() => {}} onToggle={() => {}} />);
    expect(screen.getByRole("button", { name: "Frame notes (1)" })).toBeTruthy();
  });
});
