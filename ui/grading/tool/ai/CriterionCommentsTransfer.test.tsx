import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { showMessage } from "../../../foundation/bridge/messages";

import { CriterionCommentsTransfer, type ImportResult } from "./CriterionCommentsTransfer";

// The saved path stands for the save dialog's answer; null is a cancelled dialog.
const downloads = vi.hoisted((): { saved: string | null } => ({ saved: "/home/tester/criterion-comments-timing.json" }));
vi.mock("../../../foundation/downloads/downloadBridge", () => ({ saveExport: vi.fn(() => Promise.resolve(downloads.saved)) }));
vi.mock("../../../foundation/bridge/messages", () => ({ showMessage: vi.fn(() => Promise.resolve()) }));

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

  it.each([
    ["saved", "/home/tester/criterion-comments-timing.json", true],
    ["cancelled", null, false],
  ])("the export's confirmation shows on the row's own line, not in a message box (%s)", async (_case, saved, told) => {
    downloads.saved = saved;
    vi.mocked(showMessage).mockClear();
    render(
      <CriterionCommentsTransfer
        label="Feedback"
        disabled={false}
        canExport={true}
        getExportFile={() => ({ fileName: "criterion-comments-timing.json", data: { comments: "Good" } })}
        applyImport={() => ({ status: "nochange", message: "" })}
        criterionName="Timing"
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Export comments for Timing" }));
    const line = "Exported criterion-comments-timing.json. Give the file to your AI tool and ask it to follow the instructions inside, then import the file it returns.";
    if (told) expect((await screen.findByRole("status")).textContent).toContain(line);
    else await vi.waitFor(() => expect(screen.queryByRole("status")).toBeNull());
    expect(showMessage).not.toHaveBeenCalled();
  });
});
