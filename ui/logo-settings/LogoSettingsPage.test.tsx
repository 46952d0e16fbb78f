import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentContext, type AssessmentState } from "../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { MAX_LOGO_BYTES } from "../foundation/logo/logoFiles";
import { getSchoolLogoInfo, setSchoolLogo } from "../foundation/logo/logoStore";
import { argsOf, hostWithSettings } from "../foundation/testing/hostScript";
import type * as ImageFiles from "./imageFiles";
import { LogoSettingsPage } from "./LogoSettingsPage";

// jsdom draws no images: the size of a "loaded" image is scripted here, and bytes that begin "not" do not load.
// A file whose name begins "unreadable" fails to be read.
const sizes = { width: 600, height: 200 };
let finishSlowMeasure: () => void = () => {};
vi.mock("./imageFiles", async (original) => {
  const real = await original<typeof ImageFiles>();
  return {
    ...real,
    readFileAsDataUrl: (file: Blob) =>
      file instanceof File && file.name.startsWith("unreadable") ? Promise.reject(new Error("The file could not be read.")) : real.readFileAsDataUrl(file),
    measureImage: (source: string | null | undefined) => {
      if (source === null || source === undefined) return Promise.resolve(null);
      const bytes = atob(source.split(",")[1] ?? "");
      // Bytes that begin "slow" are measured only when the test lets them.
      if (bytes.startsWith("slow")) return new Promise((resolve) => (finishSlowMeasure = () => resolve({ width: 90, height: 90 })));
      return Promise.resolve(bytes.startsWith("not") ? null : { ...sizes });
    },
  };
});

let host: FakeHostBridge;
let confirmAnswer = true;

beforeEach(async () => {
  host = await hostWithSettings();
  confirmAnswer = true;
  host.answer("confirm_dialog", () => confirmAnswer);
  host.answerRaw("save_download", () => "/home/ada/Exports/sample.html");
  Object.assign(sizes, { width: 600, height: 200 });
});

function showPage(session: Partial<AssessmentState> = {}) {
  const setActiveTab = vi.fn();
  const user = userEvent.setup();
  render(
    <AssessmentContext.Provider value={{ classList: null, sharedRubric: null, setActiveTab, ...session } as unknown as AssessmentState}>
      <LogoSettingsPage />
    </AssessmentContext.Provider>,
  );
  return { user, setActiveTab };
}

const picker = () => document.querySelector<HTMLInputElement>('[data-testid="logo-file"]')!;
const card = () => document.querySelector(".qz-logo-current")!;
const message = () => document.querySelector(".qz-logo-message");
const pngFile = (name = "crest.png", size = 2048, type = "image/png", text = "PNG") => {
  const file = new File([text], name, { type });
  Object.defineProperty(file, "size", { value: size });
  return file;
};
async function pick(file: File) {
  await act(() => {
    fireEvent.change(picker(), { target: { files: [file] } });
    return Promise.resolve();
  });
}

describe("LogoSettingsPage", () => {
  it("without a logo says so, offers Browse… and previews the student sample with example details", () => {
    showPage();
    expect(card()).toHaveClass("qz-logo-current", "is-empty");
    expect(screen.getByText("No logo set")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Browse\u2026" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Choose logo\u2026" })).toBeInTheDocument();
    expect(screen.getByText(/A sample page with no logo \(choose one to see it here\)\. Course and student details are examples\./)).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Student report" })).toHaveAttribute("aria-selected", "true");
    const frame = screen.getByTitle("Sample report");
    expect(frame).toHaveAttribute("sandbox", "");
    expect(frame).toHaveAttribute("tabindex", "-1");
    expect(frame.getAttribute("srcdoc")).toContain("Individual Grade Report");
    expect(picker()).toHaveAttribute("accept", "image/png,image/jpeg,image/gif,image/svg+xml,image/webp");
  });

  it.each([
    ["exactly the limit", pngFile("big.png", MAX_LOGO_BYTES), "big.png is 5.0 MB. Logos must be under 5 MB."],
    ["a BMP", pngFile("crest.bmp", 2048, "image/bmp"), "crest.bmp is not a PNG, JPG, SVG, GIF or WebP image."],
    ["a PNG that holds no image", pngFile("fake.png", 10, "image/png", "not an image"), "fake.png could not be opened as an image."],
    ["a file that cannot be read", pngFile("unreadable.png"), "The logo could not be saved: The file could not be read."],
  ])("refuses %s and keeps the stored logo", async (_, file, text) => {
    setSchoolLogo({ data: "data:image/png;base64,UE5H", name: "old.png", size: 3 });
    showPage();
    await pick(file);
    await waitFor(() => expect(message()).toHaveTextContent(text));
    expect(message()).toHaveClass("is-warn");
    expect(getSchoolLogoInfo().name).toBe("old.png");
  });

  it("takes a file one byte under the limit, then replaces it, even with the same file again", async () => {
    const { user } = showPage();
    const file = pngFile("crest.png", MAX_LOGO_BYTES - 1);
    await pick(file);
    await waitFor(() => expect(message()).toHaveTextContent("Logo saved. It now prints on every report and export."));
    expect(message()).toHaveClass("is-good");
    expect(getSchoolLogoInfo()).toMatchObject({ exists: true, name: "crest.png", size: MAX_LOGO_BYTES - 1 });
    expect(picker().value).toBe("");
    expect(card()).toHaveClass("is-set");
    expect(screen.getByRole("img", { name: "Current school logo" })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByText("PNG \u00b7 600 \u00d7 200 px \u00b7 5.0 MB")).toBeInTheDocument());
    expect(screen.getByRole("button", { name: "Replace logo\u2026" })).toBeInTheDocument();
    expect(screen.getByTitle("Sample report").getAttribute("srcdoc")).toContain('<img src="data:image/png;base64,');
    expect(screen.getByText(/A sample page with your logo\./)).toBeInTheDocument();

    await pick(file);
    await waitFor(() => expect(message()).toHaveTextContent("Logo replaced. It now prints on every report and export."));
    await user.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(message()).toBeNull();
  });

  it("shows only the warning hints of a small, tall logo", async () => {
    Object.assign(sizes, { width: 150, height: 300 });
    showPage();
    await pick(pngFile());
    await waitFor(() => expect(screen.getByText(/It is small \(150 \u00d7 300 px\)/)).toBeInTheDocument());
    expect(screen.getByText(/It is tall and narrow/)).toBeInTheDocument();
    expect(screen.queryByText("Good size for printing.")).toBeNull();
  });

  it("drops a measurement that finishes after the stored logo has changed again", async () => {
    setSchoolLogo({ data: `data:image/png;base64,${btoa("slow")}`, name: "first.png", size: 3 });
    showPage();
    expect(screen.getByText("PNG \u00b7 3 bytes")).toBeInTheDocument();
    act(() => setSchoolLogo({ data: `data:image/png;base64,${btoa("PNG")}`, name: "second.png", size: 2048 }));
    await waitFor(() => expect(screen.getByText("PNG \u00b7 600 \u00d7 200 px \u00b7 2 KB")).toBeInTheDocument());
    await act(async () => {
      finishSlowMeasure();
      await Promise.resolve();
    });
    expect(screen.getByText("PNG \u00b7 600 \u00d7 200 px \u00b7 2 KB")).toBeInTheDocument();
    expect(screen.queryByText(/90 \u00d7 90/)).toBeNull();
  });

  it("removes the logo only when the removal is confirmed", async () => {
    setSchoolLogo({ data: "data:image/png;base64,UE5H", name: "crest.png", size: 3 });
    const { user } = showPage();
    confirmAnswer = false;
    await user.click(screen.getByRole("button", { name: "Remove" }));
    await waitFor(() => expect(argsOf(host, "confirm_dialog")).toHaveLength(1));
    expect(argsOf(host, "confirm_dialog")[0]).toMatchObject({
      message: "Remove the school logo? Reports and exports will print without a logo until you choose another.",
      okLabel: "Remove",
    });
    expect(getSchoolLogoInfo().exists).toBe(true);
    confirmAnswer = true;
    await user.click(screen.getByRole("button", { name: "Remove" }));
    await waitFor(() => expect(message()).toHaveTextContent("Logo removed. Reports now print without a logo."));
    expect(getSchoolLogoInfo().exists).toBe(false);
    expect(card()).toHaveClass("is-empty");
  });

  it("takes the first file dropped on the card and marks the card while files are dragged over it", async () => {
    showPage();
    fireEvent.dragOver(card(), { dataTransfer: { dropEffect: "none", files: [] } });
    expect(card()).toHaveClass("is-drag-over");
    expect(screen.getByText("Drop to use this image as your logo")).toBeInTheDocument();
    // jsdom has no DragEvent: a mouse event of the same type carries the element the pointer moved onto.
    const leave = (onto: Element | null) => act(() => void card().dispatchEvent(new MouseEvent("dragleave", { bubbles: true, relatedTarget: onto })));
    leave(card().querySelector(".qz-logo-thumb"));
    expect(card()).toHaveClass("is-drag-over");
    leave(document.body);
    expect(card()).not.toHaveClass("is-drag-over");
    await act(() => {
      fireEvent.drop(card(), { dataTransfer: { files: [pngFile("dropped.png")] } });
      return Promise.resolve();
    });
    await waitFor(() => expect(getSchoolLogoInfo().name).toBe("dropped.png"));
  });

  it("uses the session's course, switches samples and saves the chosen one under its name", async () => {
    const { user, setActiveTab } = showPage({ classList: { students: [], courseMetadata: { courseCode: "ARTS2210" } } } as unknown as Partial<AssessmentState>);
    expect(screen.getByText(/Course details are from the open session\./)).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Assignment sheet" }));
    expect(screen.getByRole("tab", { name: "Assignment sheet" })).toHaveClass("qz-tab", "is-active");
    const html = screen.getByTitle("Sample report").getAttribute("srcdoc") ?? "";
    expect(html).toContain("ARTS2210");
    expect(html).toContain("Assignment 1: A1 Bouncing Ball");

    await user.click(screen.getByRole("button", { name: "Download sample" }));
    await waitFor(() => expect(host.calls.some((call) => call.kind === "invokeRaw")).toBe(true));
    const saved = host.calls.find((call) => call.kind === "invokeRaw");
    expect(saved?.kind === "invokeRaw" && saved.headers["x-filename"]).toBe("sample_assignment_report.html");

    await user.click(screen.getByRole("button", { name: "Open Grade Book" }));
    expect(setActiveTab).toHaveBeenCalledWith("gradebook");
  });
});
