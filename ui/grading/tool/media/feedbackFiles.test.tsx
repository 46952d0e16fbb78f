import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../../../foundation/bridge/fakeHostBridge";
import { setActiveAssignment, setProjectFolder } from "../../../foundation/project/projectSettings";
import { FeedbackFilesPanel } from "./FeedbackFilesPanel";
import { addFeedbackFile, feedbackStore, pickFeedbackFiles } from "./mediaBrowser";
import { feedbackAttachments, type FeedbackAttachment } from "../../../foundation/model/grading-record/mediaRecords";
import type * as Rendering from "../../../foundation/reports/attachmentRendering";

// Nothing is drawn under the test runner: a PDF's thumbnail counts 12 pages, a picture reads as 10 × 10.
vi.mock("../../../foundation/reports/attachmentRendering", async (original) => ({
  ...(await original<typeof Rendering>()),
  attachmentBytes: () => Promise.resolve(new Uint8Array([1])),
  attachmentUrl: () => Promise.resolve({ url: "data:image/png;base64,AA==", revoke: () => {} }),
  renderPdfPages: () => Promise.resolve({ pageCount: 12, images: ["data:image/jpeg;base64,AA=="] }),
  loadPicture: () => Promise.resolve({ naturalWidth: 10, naturalHeight: 10 }),
  drawJpeg: () => "data:image/jpeg;base64,AA==",
}));

/** The page's side: records changed and removed by id in its own normalised copy. */
function Student({ start }: { start: unknown[] }) {
  const [attachments, setAttachments] = useState<unknown[]>(start);
  const change = (edit: (list: FeedbackAttachment[]) => FeedbackAttachment[]): void => setAttachments((current) => edit(feedbackAttachments({ attachments: current })));
  return (
    <FeedbackFilesPanel
      attachments={attachments}
      student={{ name: "Zoë" }}
      disabled={false}
      onAdd={(added) => change((list) => [...list, ...added])}
      onChange={(id, fields) => change((list) => list.map((att) => (att.id === id ? { ...att, ...fields } : att)))}
      onRemove={(id) => change((list) => list.filter((att) => att.id !== id))}
      onView={() => {}}
    />
  );
}

const PROJECT = "/home/ana/ANIM101";
const ASSIGNMENT = "/home/ana/ANIM101/Assignments/A1 - Bouncing Ball";

describe("feedback files with a project", () => {
  it("sends each file's bytes to the host with its headers, one after another, and collects refusals", async () => {
    const bridge = installFakeHostBridge();
    setProjectFolder(PROJECT);
    setActiveAssignment(ASSIGNMENT);
    bridge.answerRaw("add_feedback_file", (_body, headers) => ({ path: `${ASSIGNMENT}/Feedback Files/Zoë (1001)/${headers["x-filename"]}`, fileName: headers["x-filename"], size: 3 }));
    const store = feedbackStore();
    expect(store).toEqual({ project: PROJECT, assignment: ASSIGNMENT });
    const huge = new File(["x"], "long.mp4", { type: "video/mp4" });
    Object.defineProperty(huge, "size", { value: 600 * 1024 * 1024 });
    const result = await addFeedbackFile([new File(["abc"], "", { type: "image/png" }), huge, new File(["abc"], "talk.mov", { type: "video/quicktime" })], { store, student: "Zoë (1001)" });
    expect(result.problems).toEqual(["long.mp4 is too large to drop in. Use Add files… instead."]);
    expect(result.added.map((att) => [att.name, att.kind, att.type, att.print])).toEqual([
      ["Pasted image.png", "image", "image/png", true],
      ["talk.mov", "video", "video/quicktime", false],
    ]);
    const raw = bridge.calls.filter((call) => call.kind === "invokeRaw");
    expect(raw.map((call) => call.kind === "invokeRaw" && call.headers)).toEqual([
      { "x-project": PROJECT, "x-assignment": ASSIGNMENT, "x-student": "Zoë (1001)", "x-filename": "Pasted image.png" },
      { "x-project": PROJECT, "x-assignment": ASSIGNMENT, "x-student": "Zoë (1001)", "x-filename": "talk.mov" },
    ]);
  });

  it("a second drop while the first is still sent waits for it: the host gets one file at a time", async () => {
    const bridge = installFakeHostBridge();
    setProjectFolder(PROJECT);
    setActiveAssignment(ASSIGNMENT);
    let release = (): void => {};
    const first = new Promise<void>((resolve) => {
      release = resolve;
    });
    bridge.answerRaw("add_feedback_file", async (_body, headers) => {
      if (headers["x-filename"] === "one.mp4") await first;
      return { path: `${ASSIGNMENT}/Feedback Files/Zoë/${headers["x-filename"]}`, fileName: headers["x-filename"], size: 1 };
    });
    const onAdd = vi.fn();
    render(<FeedbackFilesPanel attachments={[]} student={{ name: "Zoë" }} disabled={false} onAdd={onAdd} onChange={() => {}} onRemove={() => {}} onView={() => {}} />);
    const section = screen.getByRole("region", { name: "Feedback files" });
    const drop = (name: string) => fireEvent.drop(section, { dataTransfer: { types: ["Files"], files: [new File(["v"], name, { type: "video/mp4" })] } });
    drop("one.mp4");
    drop("two.mp4");
    const sent = () => bridge.calls.flatMap((call) => (call.kind === "invokeRaw" ? [call.headers["x-filename"]] : []));
    await waitFor(() => expect(sent()).toEqual(["one.mp4"]));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(sent()).toEqual(["one.mp4"]);
    release();
    await waitFor(() => expect(sent()).toEqual(["one.mp4", "two.mp4"]));
    await waitFor(() => expect(onAdd).toHaveBeenCalledTimes(2));
  });

  it("picks through the host's dialog; a cancelled dialog adds nothing", async () => {
    const bridge = installFakeHostBridge();
    bridge.answer("pick_feedback_files", () => null);
    expect(await pickFeedbackFiles({ project: PROJECT, assignment: null }, "Zoë")).toEqual([]);
    bridge.answer("pick_feedback_files", () => [{ path: "/p/scan.pdf", fileName: "scan.pdf", size: 2048 }]);
    const [picked] = await pickFeedbackFiles({ project: PROJECT, assignment: null }, "Zoë");
    expect(picked).toMatchObject({ name: "scan.pdf", kind: "pdf", size: 2048, path: "/p/scan.pdf", print: true });
  });

  it("shows where files are kept and how many are printed; unticking Print is told to the page", async () => {
    installFakeHostBridge();
    setProjectFolder(PROJECT);
    setActiveAssignment(ASSIGNMENT);
    const onChange = vi.fn();
    const attachments = [{ id: "a", name: "scan.pdf", path: `${ASSIGNMENT}/scan.pdf`, size: 2048, pages: 12 }];
    render(<FeedbackFilesPanel attachments={attachments} student={{ name: "Zoë" }} disabled={false} onAdd={() => {}} onChange={onChange} onRemove={() => {}} onView={() => {}} />);
    expect(screen.getByText("1 of 1 printed with the report · Saved in A1 - Bouncing Ball › Feedback Files")).toBeTruthy();
    expect(screen.getByText("PDF · 12 pages · 2 KB")).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "Print" }));
    await waitFor(() => expect(onChange).toHaveBeenCalledWith("a", { print: false }));
  });

  it("without an active assignment the foot names the project, not its folder", async () => {
    const bridge = installFakeHostBridge();
    bridge.answer("scan_project_folder", (args) => ({ path: args.path, name: "Intro to Animation", isProject: true }));
    setProjectFolder(PROJECT);
    setActiveAssignment(null);
    render(<Student start={[]} />);
    expect(await screen.findByText("Saved in Intro to Animation › Feedback Files")).toBeTruthy();
    expect(screen.queryByText("Saved in ANIM101 › Feedback Files")).toBeNull();
  });

  it.each([
    ["Remove", (name: string) => screen.getByRole("button", { name: `Remove ${name}` }), "remove"],
    ["Print", () => screen.getByRole("checkbox", { name: "Print" }), "change"],
  ])("%s on a file stored without an id (an older record) reaches the page's copy of it", async (_what, control, handler) => {
    installFakeHostBridge();
    const attachments = [{ name: "scan.pdf", path: `${ASSIGNMENT}/scan.pdf`, size: 2048 }];
    const onChange = vi.fn();
    const onRemove = vi.fn();
    render(<FeedbackFilesPanel attachments={attachments} student={{ name: "Zoë" }} disabled={false} onAdd={() => {}} onChange={onChange} onRemove={onRemove} onView={() => {}} />);
    fireEvent.click(control("scan.pdf"));
    // The page normalises its stored list again and looks the id up there.
    const pageId = feedbackAttachments({ attachments })[0]?.id;
    if (handler === "remove") expect(onRemove).toHaveBeenCalledWith(pageId);
    else await waitFor(() => expect(onChange).toHaveBeenCalledWith(pageId, { print: false }));
  });

  it("a PDF's thumbnail counts its pages into the record; unticking Print and removing show at once", async () => {
    installFakeHostBridge();
    setProjectFolder(PROJECT);
    setActiveAssignment(ASSIGNMENT);
    render(<Student start={[{ id: "a", name: "scan.pdf", path: `${ASSIGNMENT}/scan.pdf`, size: 2048 }]} />);
    await waitFor(() => expect(screen.getByText("PDF · 12 pages · 2 KB")).toBeTruthy());
    fireEvent.click(screen.getByRole("checkbox", { name: "Print" }));
    expect(screen.getByText("0 of 1 printed with the report · Saved in A1 - Bouncing Ball › Feedback Files")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Remove scan.pdf" }));
    expect(screen.getByText("Drop PDFs, images or videos here, paste a screenshot, or use Add files….")).toBeTruthy();
    expect(screen.getByText("Saved in A1 - Bouncing Ball › Feedback Files")).toBeTruthy();
  });

  it("without a project keeps PDFs and pictures in the session and refuses a video", async () => {
    installFakeHostBridge();
    const onAdd = vi.fn();
    render(<FeedbackFilesPanel attachments={[]} student={{ name: "Zoë" }} disabled={false} onAdd={onAdd} onChange={() => {}} onRemove={() => {}} onView={() => {}} />);
    expect(screen.getByText("Kept in this session. Set a project on Home to keep videos and large files.")).toBeTruthy();
    const input = screen.getByTestId("feedback-files-input");
    fireEvent.change(input, { target: { files: [new File(["v"], "talk.mp4", { type: "video/mp4" })] } });
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("talk.mp4: videos and other files are kept in the project folder. Set a project on Home to attach them."));
    expect(onAdd).not.toHaveBeenCalled();
  });
});
