import { act, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import type { JsonObject } from "../json/jsonValue";
import { installDownloadBridge } from "../downloads/downloadBridge";
import { settingsStore } from "../persistence/settingsStore";
import { loadWorkspace } from "../session/workspace";
import { rosterStudent } from "../testing/classFixtures";
import { hostWithSettings, rawTextsOf, settle } from "../testing/hostScript";
import { sampleSnapshot } from "../testing/sessionFixtures";
import { AssessmentProvider } from "./AssessmentProvider";
import { EXPIRED_ALERT, RESTORE_FAILED_ALERT } from "./assessmentOperations";
import { SESSION_RECORD_KEY } from "./sessionTimer";
import { useAssessment } from "./useAssessment";

const START = Date.UTC(2031, 8, 1, 10, 0, 0);
const MINUTE = 60_000;

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  vi.spyOn(console, "info").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  sessionStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
});

const wrapper = ({ children }: { children: ReactNode }) => <AssessmentProvider>{children}</AssessmentProvider>;

/** A host whose workspace file holds `stored`, loaded as at boot; writes are kept. */
async function workspaceHost(stored: unknown = null, settings: Record<string, string> = {}): Promise<FakeHostBridge> {
  const host = await hostWithSettings(settings);
  host.answer("read_workspace", () => (stored === null ? null : JSON.stringify(stored)));
  host.answerRaw("write_workspace", () => null);
  host.answer("set_aside_workspace", () => null);
  host.answer("show_message", () => null);
  await loadWorkspace();
  return host;
}

async function mountSession() {
  const view = renderHook(() => useAssessment(), { wrapper });
  await act(async () => {
    await settle();
  });
  return view;
}

const writtenWorkspaces = (host: FakeHostBridge) =>
  rawTextsOf(host, "write_workspace").map((text) => JSON.parse(text) as Record<string, unknown>);

describe("AssessmentProvider", () => {
  it("refuses a page outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useAssessment())).toThrow("useAssessment must be used within an AssessmentProvider");
  });

  it("starts with the start values and no saved work", async () => {
    await workspaceHost();
    const { result } = await mountSession();
    expect(result.current).toMatchObject({
      activeTab: "home",
      sharedRubric: null,
      drafts: {},
      gradingSession: { active: false, classListData: null, currentStudentIndex: 0, currentStudent: null, startedAt: null },
      currentLatePolicy: { id: "default" },
      sessionMetadata: { assignmentLetter: "A", assignmentNumber: 1, sessionName: "", version: "001" },
      sessionActive: true,
      workspaceReady: true,
      sessionGeneration: 0,
    });
    expect(result.current.persistentFormData).toBe(result.current.gradingData);
    expect(result.current.aiPromptFormData).toMatchObject({ programType: "diploma", numCriteria: "5", criteriaType: "ai-suggested" });
    expect(result.current.rubricFormData).toMatchObject({ assignment: { totalPoints: 100, passingThreshold: 70 }, criteria: [] });
    expect(result.current.getSessionTimeRemaining()).toBeNull();
  });

  it("restores the workspace with its version, then saves every change, the page shown included", async () => {
    const host = await workspaceHost(sampleSnapshot({ activeTab: "gradebook" }, { sessionName: "Essay", version: "004" }));
    const { result } = await mountSession();
    expect(result.current.activeTab).toBe("gradebook");
    expect(result.current.sessionMetadata.version).toBe("004");
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(host.invokedCommands()).not.toContain("write_workspace");

    act(() => result.current.setActiveTab("rubric-creator"));
    act(() => result.current.updateCourseInfo("code", "MUS 1402"));
    await act(() => vi.advanceTimersByTimeAsync(1000));
    const saved = writtenWorkspaces(host);
    expect(saved).toHaveLength(1);
    expect(saved[0]).toMatchObject({ activeTab: "rubric-creator", sessionName: "Essay", gradingData: { course: { code: "MUS 1402" } } });
  });

  it("sets aside a workspace that cannot be applied and starts empty", async () => {
    const host = await workspaceHost();
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
    // A restored value that makes the snapshot reader fail.
    const broken = {
      get rubric(): never {
        throw new Error("unreadable");
      },
    } as unknown as JsonObject;
    const workspace = await import("../session/workspace");
    vi.spyOn(workspace, "takeRestoredWorkspace").mockReturnValue(broken);
    const { result } = await mountSession();
    expect(alert).toHaveBeenCalledWith(RESTORE_FAILED_ALERT);
    expect(host.invokedCommands()).toContain("set_aside_workspace");
    expect(result.current.workspaceReady).toBe(true);
    expect(result.current.activeTab).toBe("home");
  });

  it("operations in a row each see the one before, and clearing keeps what it must", async () => {
    await workspaceHost();
    const { result } = await mountSession();
    act(() => {
      result.current.setActiveTab("grading-tool");
      result.current.saveCustomLatePolicy({ name: "Strict", id: "strict" });
      result.current.saveDraft("s1", result.current.gradingData);
      expect(result.current.hasDraft("s1")).toBe(true);
    });
    expect(result.current.hasDraft("s1")).toBe(true);
    let finalized = false;
    act(() => {
      finalized = result.current.finalizeGrade("s1");
    });
    expect(finalized).toBe(true);
    expect(result.current.getGradeStatus("s1")).toBe("final");

    act(() => result.current.clearAllData());
    expect(result.current).toMatchObject({ activeTab: "grading-tool", finalGrades: {}, sessionGeneration: 1, currentLatePolicy: { id: "default" } });
    expect(result.current.customLatePolicies.map((policy) => policy.id)).toEqual(["strict"]);
    expect(result.current.sessionGenerationRef.current).toBe(1);
  });

  it("brings the class list's progress in step with grades saved while no page that shows it is open", async () => {
    await workspaceHost();
    const { result } = await mountSession();
    const pending = { status: "pending" as const, gradeType: null, lastModified: null };
    act(() => result.current.setClassList({ students: [rosterStudent("s1"), rosterStudent("s2"), rosterStudent("s3")], gradingProgress: [pending, pending, pending] }));
    act(() => {
      result.current.saveDraft("s1", result.current.gradingData);
      result.current.saveDraft("s2", result.current.gradingData);
    });
    act(() => {
      result.current.finalizeGrade("s2");
    });
    const progress = result.current.classList?.gradingProgress ?? [];
    expect(progress.map((entry) => [entry.status, entry.gradeType])).toEqual([
      ["completed_draft", "draft"],
      ["completed_final", "final"],
      ["pending", null],
    ]);
    expect(progress[1]?.lastModified).toBe(new Date(START).toISOString());
  });

  it("imports a session as the next version and tells a file that is not JSON", async () => {
    await workspaceHost();
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { result } = await mountSession();
    act(() => {
      expect(result.current.importSession(JSON.stringify(sampleSnapshot({}, { sessionName: "Lab", version: "004" })))).toBe(true);
    });
    expect(result.current.sessionMetadata.version).toBe("005");
    act(() => {
      expect(result.current.importSession("{oops")).toBe(false);
    });
    expect(alert).toHaveBeenCalledWith("Error: Could not load the session file. Please ensure it's a valid session file.");
    expect(result.current.sessionMetadata.version).toBe("005");
  });

  it("exports the session as a JSON download named by its code, one version up each time", async () => {
    const host = await workspaceHost();
    installDownloadBridge();
    host.answerRaw("save_download", () => "/home/ada/Exports/x.json");
    const { result } = await mountSession();
    act(() => result.current.exportSession());
    act(() => result.current.exportSession());
    await act(() => settle());
    const downloads = host.calls.flatMap((call) => (call.kind === "invokeRaw" ? [call] : []));
    expect(downloads.map((call) => call.headers["x-filename"])).toEqual(["A1-Untitled-v001.json", "A1-Untitled-v002.json"]);
    const body = downloads[0]?.body as Blob;
    expect(body.type).toBe("application/json");
    expect(JSON.parse(await body.text())).toMatchObject({ sessionVersion: "001", exportDisplayName: "A1 - Untitled - v001" });
    expect(await body.text()).toContain('\n  "rubric": null');
    expect(result.current.sessionMetadata.version).toBe("003");
  });
});

describe("the session timer", () => {
  it("warns at 55 minutes, and at 60 clears the work, refuses grades and forgets the logo", async () => {
    await workspaceHost(null, { schoolLogo: "data:image/png;base64,AA==", "scoreharbour.selectedProjectId": "p1", gradingDrafts: "{}" });
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    const { result } = await mountSession();
    act(() => {
      result.current.setSessionExpirationEnabled(true);
      result.current.setSharedRubric({ assignmentInfo: { title: "Essay", description: "", totalPoints: 10 }, rubricLevels: [], criteria: [] });
    });
    expect(JSON.parse(sessionStorage.getItem(SESSION_RECORD_KEY) ?? "null")).toEqual({
      startTime: START,
      expiryTime: START + 60 * MINUTE,
      isActive: true,
    });
    expect(result.current.sessionManager.isSessionValid()).toBe(true);

    await act(() => vi.advanceTimersByTimeAsync(55 * MINUTE - 1));
    expect(result.current.showSessionWarning).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(result.current.showSessionWarning).toBe(true);
    expect(screen.getByRole("alertdialog")).toHaveTextContent("Your session will expire in 5 minutes. All data will be cleared for privacy.");
    expect(result.current.getSessionTimeRemaining()).toBe(5 * MINUTE);

    await act(() => vi.advanceTimersByTimeAsync(5 * MINUTE));
    expect(alert).toHaveBeenCalledWith(EXPIRED_ALERT);
    expect(result.current).toMatchObject({ sharedRubric: null, sessionActive: false, showSessionWarning: false, sessionGeneration: 1 });
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(sessionStorage.getItem(SESSION_RECORD_KEY)).toBeNull();
    expect(result.current.sessionManager.getTimeRemaining()).toBe(0);
    expect(["schoolLogo", "scoreharbour.selectedProjectId", "gradingDrafts"].map((key) => settingsStore.getItem(key))).toEqual([null, null, null]);
    let unlocked = true;
    act(() => {
      result.current.saveDraft("s1", result.current.gradingData);
      unlocked = result.current.unlockGrade("s1");
    });
    expect(result.current.drafts).toEqual({});
    expect(unlocked).toBe(false);

    act(() => result.current.setSessionExpirationEnabled(false));
    expect(result.current.sessionActive).toBe(true);
  });

  it("Extend Session before the expiry starts a new hour; Continue only hides the panel", async () => {
    await workspaceHost();
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    const { result } = await mountSession();
    act(() => result.current.setSessionExpirationEnabled(true));
    await act(() => vi.advanceTimersByTimeAsync(55 * MINUTE));
    act(() => screen.getByRole("button", { name: "Extend Session" }).click());
    expect(alert).toHaveBeenCalledWith("Session extended for another hour.");
    expect(result.current.getSessionTimeRemaining()).toBe(60 * MINUTE);
    await act(() => vi.advanceTimersByTimeAsync(59 * MINUTE));
    expect(result.current.sessionActive).toBe(true);
    act(() => screen.getByRole("button", { name: "Continue" }).click());
    expect(result.current.showSessionWarning).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(MINUTE));
    expect(result.current.sessionActive).toBe(false);
  });

  it.each([
    ["with the timer off", false, "Session expiration is currently disabled. Your work will remain available until you close the browser."],
    ["once the record is gone", true, "Unable to extend session. Please save your work and restart."],
  ])("extending %s only tells the user", async (_case, on, message) => {
    await workspaceHost();
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    const { result } = await mountSession();
    act(() => result.current.setSessionExpirationEnabled(on));
    sessionStorage.clear();
    act(() => result.current.extendSession());
    expect(alert).toHaveBeenCalledWith(message);
  });

  it("a restored session with the timer on begins a fresh hour", async () => {
    await workspaceHost(sampleSnapshot({ sessionExpirationEnabled: true }));
    const { result } = await mountSession();
    expect(result.current.sessionExpirationEnabled).toBe(true);
    expect(result.current.getSessionTimeRemaining()).toBe(60 * MINUTE);
  });
});

describe("the warning panel", () => {
  it("is rendered over the page's own content", async () => {
    await workspaceHost();
    render(
      <AssessmentProvider>
        <p>page</p>
      </AssessmentProvider>,
    );
    expect(screen.getByText("page")).toBeInTheDocument();
  });
});
