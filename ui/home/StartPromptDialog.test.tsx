import { act, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { promptText } from "../foundation/controls/promptText";
import { DocumentContext, type DocumentState } from "../foundation/document/useDocument";
import { setProjectFolder } from "../foundation/project/projectSettings";
import { refreshProjectScan } from "../foundation/project/scanStore";
import { fakeDocument } from "../foundation/testing/documentFixtures";
import { hostWithSettings, settle } from "../foundation/testing/hostScript";
import { StartChoices } from "./StartChoices";
import { StartPromptDialog } from "./StartPromptDialog";

const PROJECT = "C:\\Courses\\Art";
const LAST = `${PROJECT}\\Sessions\\A1 - Still life - v002.scoreharbour`;

let host: FakeHostBridge;

async function show(ui: ReactNode, document: DocumentState) {
  const view = render(
    <AssessmentProvider>
      <DocumentContext.Provider value={document}>{ui}</DocumentContext.Provider>
    </AssessmentProvider>,
  );
  await act(settle);
  return view;
}

beforeEach(async () => {
  host = await hostWithSettings();
  host.answer("scan_project_folder", (args) => ({ path: args.path, name: "Art", isProject: true }));
  host.answerRaw("write_workspace", () => null);
  host.answer("write_settings", () => null);
  setProjectFolder(PROJECT);
  await refreshProjectScan();
});

describe("the start prompt", () => {
  it("offers the last session of the project first, with the focus, and reopens it before closing", async () => {
    const document = fakeDocument({ recentFiles: [LAST] });
    const onClose = vi.fn();
    await show(<StartPromptDialog onClose={onClose} />, document);
    const primary = screen.getByRole("button", { name: /Continue Art.*Reopens your last session, A1 - Still life - v002\./ });
    expect(primary).toHaveFocus();
    expect(screen.getByRole("button", { name: "Continue Art with an empty session" })).toBeInTheDocument();
    fireEvent.click(primary);
    await act(settle);
    expect(document.openPath).toHaveBeenCalledWith(LAST);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("inline on Home leaves out the open session, which the dialog offers first", async () => {
    const document = fakeDocument({ path: LAST, name: "A1 - Still life - v002", dirty: true });
    const { unmount } = await show(<StartChoices onDone={() => undefined} inline />, document);
    expect(screen.queryByText(/^Continue A1/)).toBeNull();
    unmount();
    await show(<StartPromptDialog onClose={() => undefined} />, document);
    expect(screen.getByText("Continue A1 - Still life - v002")).toBeInTheDocument();
    expect(screen.getByText("Your unsaved work in Art is still open.")).toBeInTheDocument();
  });

  it("closes on Escape, but not while an in-page text prompt is open, and keeps Tab inside", async () => {
    const onClose = vi.fn();
    await show(<StartPromptDialog onClose={onClose} />, fakeDocument());
    const answer = promptText("Name:");
    fireEvent.keyDown(window.document.activeElement!, { key: "Escape" });
    await expect(answer).resolves.toBeNull();
    expect(onClose).not.toHaveBeenCalled();

    const notNow = screen.getByRole("button", { name: "Not now" });
    notNow.focus();
    fireEvent.keyDown(window.document, { key: "Tab" });
    expect(screen.getByRole("button", { name: "Close" })).toHaveFocus();
    fireEvent.keyDown(window.document, { key: "Tab", shiftKey: true });
    expect(notNow).toHaveFocus();

    fireEvent.keyDown(window.document, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("stores the choice to ask every time", async () => {
    await show(<StartPromptDialog onClose={() => undefined} />, fakeDocument());
    fireEvent.click(screen.getByRole("checkbox", { name: "Ask every time ScoreHarbour opens" }));
    await act(settle);
    expect(screen.getByRole("checkbox", { name: "Ask every time ScoreHarbour opens" })).not.toBeChecked();
    const { settingsStore } = await import("../foundation/persistence/settingsStore");
    expect(settingsStore.getItem("scoreharbour.showStartPrompt")).toBe("false");
  });
});
