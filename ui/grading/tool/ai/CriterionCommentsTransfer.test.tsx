import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { CriterionCommentsTransfer, type ImportResult } from "./CriterionCommentsTransfer";

describe("the comments file row", () => {
  it("asks before importing a file without the tracking value, imports it anyway and undoes it", () => {
    const undo = vi.fn();
    const applyImport = vi.fn((_text: string, { force }: { force: boolean }): ImportResult =>
      force ? { status: "done", message: "Updated the comment.", undo } : { status: "confirm", message: "Not from here." },
    );
    render(<CriterionCommentsTransfer label="Feedback" disabled={false} canExport={false} getExportFile={() => null} applyImport={applyImport} criterionName="Timing" />);
    expect(screen.getByRole("button", { name: "Export comments for Timing" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Import comments for Timing" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Pasted comments JSON for Timing" }), { target: { value: "{}" } });
    fireEvent.click(screen.getByRole("button", { name: "Import pasted JSON" }));
    expect(screen.getByRole("status").textContent).toContain("Not from here.");
    fireEvent.click(screen.getByRole("button", { name: "Import anyway" }));
    expect(applyImport).toHaveBeenLastCalledWith("{}", { force: true });
    expect(screen.queryByRole("textbox", { name: "Pasted comments JSON for Timing" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Undo import" }));
    expect(undo).toHaveBeenCalled();
    expect(screen.getByRole("status").textContent).toContain("Import undone. The previous wording is back.");
  });

  it("refuses an image and more than one file dropped on the row", () => {
    render(<CriterionCommentsTransfer label="Feedback" disabled={false} canExport={true} getExportFile={() => null} applyImport={() => ({ status: "nochange", message: "" })} />);
    const row = document.querySelector(".qz-comments-transfer")!;
    const files = (list: File[]) => ({ dataTransfer: { types: ["Files"], files: list } });
    fireEvent.drop(row, files([new File(["x"], "a.png", { type: "image/png" })]));
    expect(screen.getByRole("status").textContent).toContain("That is an image, not a comments file.");
    fireEvent.drop(row, files([new File(["{}"], "a.json"), new File(["{}"], "b.json")]));
    expect(screen.getByRole("status").textContent).toContain("Drop one comments file at a time.");
  });
});
