// Shows the shell as the user sees it, over a fake host and the real session
// and autosave stores, with a stand-in document controller and badges.

import { act, render } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState, type ReactNode } from "react";
import { vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore, type AssessmentState } from "../../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../../foundation/bridge/fakeHostBridge";
import { resetAutosaveForTests } from "../../foundation/document/autosaveSettings";
import { hostWithSettings, settle } from "../../foundation/testing/hostScript";
import type { PageId, SidebarStatus } from "../../foundation/tools";
import { ShellFrame } from "./DesktopShell";
import { AUTOSAVE_STORE, TOOL_REGISTRY, type ShellDocument } from "./shellServices";

export interface ShellOptions {
  settings?: Record<string, string>;
  document?: Partial<ShellDocument> | null;
  badges?: SidebarStatus;
  activePage?: PageId;
  page?: ReactNode;
  /** The window's zoom factor as the host answers it; 1 unless given. */
  zoom?: number;
}

export interface ShownShell {
  host: FakeHostBridge;
  user: ReturnType<typeof userEvent.setup>;
  document: ShellDocument | null;
  /** The session as it stands now. */
  session: () => AssessmentState;
  /** The store under the session, to count its writes. */
  store: () => AssessmentStore;
  unmount: () => void;
}

export function fakeDocument(overrides: Partial<ShellDocument> = {}): ShellDocument {
  return {
    path: null,
    name: "Untitled",
    dirty: false,
    newSession: vi.fn(() => Promise.resolve(true)),
    open: vi.fn(() => Promise.resolve()),
    save: vi.fn(() => Promise.resolve(true)),
    ...overrides,
  };
}

export async function showShell(options: ShellOptions = {}): Promise<ShownShell> {
  resetAutosaveForTests();
  const host = await hostWithSettings(options.settings);
  host.answerRaw("write_workspace", () => null);
  host.answer("zoom_factor", () => options.zoom ?? 1);
  const document = options.document === null ? null : fakeDocument(options.document);
  let current: AssessmentState | null = null;
  let store: AssessmentStore | null = null;

  function SessionProbe() {
    current = useAssessment();
    store = useAssessmentStore();
    return null;
  }

  function Shell() {
    const [activePage, setActivePage] = useState(options.activePage ?? "home");
    return (
      <ShellFrame
        services={{
          registry: TOOL_REGISTRY,
          autosave: AUTOSAVE_STORE,
          document,
          badges: options.badges ?? {},
          activePage,
          selectPage: setActivePage,
        }}
      >
        {options.page ?? <p>Page {activePage}</p>}
      </ShellFrame>
    );
  }

  const view = render(
    <AssessmentProvider>
      <SessionProbe />
      <Shell />
    </AssessmentProvider>,
  );
  await act(settle);
  return {
    host,
    user: userEvent.setup(),
    document,
    session: () => {
      if (current === null) throw new Error("The session is not mounted");
      return current;
    },
    store: () => {
      if (store === null) throw new Error("The session is not mounted");
      return store;
    },
    unmount: view.unmount,
  };
}
