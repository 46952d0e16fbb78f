import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { rawTextsOf } from "../testing/hostScript";
import { sampleSnapshot } from "../testing/sessionFixtures";
import {
  DAMAGED_WORKSPACE_ALERT,
  flushWorkspace,
  loadWorkspace,
  SAVING_OFF_MESSAGE,
  scheduleWorkspaceSave,
  subscribeWorkspaceStatus,
  takeRestoredWorkspace,
  type WorkspaceStatus,
} from "./workspace";

const START = Date.UTC(2031, 8, 1, 10, 0, 0);

beforeEach(() => {
  vi.useFakeTimers({ now: START });
});
afterEach(() => {
  vi.useRealTimers();
});

function workspaceHost(stored: unknown = null) {
  const host = installFakeHostBridge();
  host.answer("read_workspace", () => stored);
  host.answerRaw("write_workspace", () => null);
  host.answer("set_aside_workspace", () => null);
  host.answer("show_message", () => null);
  /** When each write happened, in milliseconds after the start. */
  const writeTimes: number[] = [];
  host.answerRaw("write_workspace", () => {
    writeTimes.push(Date.now() - START);
    return null;
  });
  return { host, writeTimes, written: () => rawTextsOf(host, "write_workspace") };
}

/** A session that changes with every edit, as the page's would. */
function editableSession() {
  let marks = 0;
  const source = () => sampleSnapshot({ gradingResetToken: marks }, {}, new Date().toISOString());
  return {
    edit: () => {
      marks++;
      scheduleWorkspaceSave(source);
    },
  };
}

describe("the workspace schedule", () => {
  it("saves once, 1 s after the second of two changes 0.5 s apart", async () => {
    const { writeTimes } = workspaceHost();
    const session = editableSession();
    session.edit();
    await vi.advanceTimersByTimeAsync(500);
    session.edit();
    await vi.advanceTimersByTimeAsync(3000);
    expect(writeTimes).toEqual([1500]);
  });

  it("with a change every 0.5 s for 12 s, saves at 5 s, 10 s and 1 s after the last change", async () => {
    const { writeTimes } = workspaceHost();
    const session = editableSession();
    for (let at = 0; at <= 12_000; at += 500) {
      session.edit();
      await vi.advanceTimersByTimeAsync(500);
    }
    await vi.advanceTimersByTimeAsync(2000);
    expect(writeTimes).toEqual([5000, 10_000, 13_000]);
  });

  it("writes the snapshot as compact JSON, the session built when the save runs", async () => {
    const { written } = workspaceHost();
    let name = "first";
    scheduleWorkspaceSave(() => sampleSnapshot({}, { sessionName: name }));
    name = "latest";
    await vi.advanceTimersByTimeAsync(1000);
    const [text] = written();
    expect(text).toBe(JSON.stringify(sampleSnapshot({}, { sessionName: "latest" })));
    expect(text).not.toContain("\n");
  });

  it("skips a snapshot that differs from the saved one only in exportedAt, without a status change", async () => {
    const { written } = workspaceHost();
    const statuses: WorkspaceStatus["state"][] = [];
    subscribeWorkspaceStatus((status) => statuses.push(status.state));

    scheduleWorkspaceSave(() => sampleSnapshot({}, {}, "2031-09-01T10:00:00.000Z"));
    await flushWorkspace();
    scheduleWorkspaceSave(() => sampleSnapshot({}, {}, "2031-09-01T11:00:00.000Z"));
    await flushWorkspace();
    scheduleWorkspaceSave(() => sampleSnapshot({ activeTab: "gradebook" }, {}, "2031-09-01T12:00:00.000Z"));
    await flushWorkspace();

    expect(written()).toHaveLength(2);
    expect(statuses).toEqual(["idle", "saving", "saved", "saving", "saved"]);
  });
});

describe("workspace status and failures", () => {
  it("reports a failed save with its text, keeping the time of the last good one, and tries again", async () => {
    const { host } = workspaceHost();
    const seen: WorkspaceStatus[] = [];
    subscribeWorkspaceStatus((status) => seen.push(status));
    const error = vi.spyOn(console, "error").mockImplementation(() => {});

    scheduleWorkspaceSave(() => sampleSnapshot({ gradingResetToken: 1 }));
    await vi.advanceTimersByTimeAsync(1000);
    host.fail("write_workspace", "Could not save workspace.json: Disk full");
    scheduleWorkspaceSave(() => sampleSnapshot({ gradingResetToken: 2 }));
    await vi.advanceTimersByTimeAsync(1000);

    expect(seen.at(-1)).toEqual({ state: "error", at: START + 1000, error: "Could not save workspace.json: Disk full" });
    expect(error).toHaveBeenCalledWith("Failed to save work:", "Could not save workspace.json: Disk full");
    await expect(flushWorkspace()).rejects.toBe("Could not save workspace.json: Disk full");

    host.answerRaw("write_workspace", () => null);
    scheduleWorkspaceSave(() => sampleSnapshot({ gradingResetToken: 2 }));
    await expect(flushWorkspace()).resolves.toBeUndefined();
    expect(seen.at(-1)).toEqual({ state: "saved", at: START + 2000, error: null });
  });

  it("stops listening when unsubscribed", async () => {
    workspaceHost();
    const listener = vi.fn();
    const stop = subscribeWorkspaceStatus(listener);
    stop();
    scheduleWorkspaceSave(() => sampleSnapshot());
    await flushWorkspace();
    expect(listener).toHaveBeenCalledTimes(1);
  });
});

describe("loadWorkspace", () => {
  it("restores the stored snapshot once", async () => {
    workspaceHost(JSON.stringify(sampleSnapshot({}, { sessionName: "Lab 2" })));
    await loadWorkspace();
    expect(takeRestoredWorkspace()).toMatchObject({ sessionName: "Lab 2", sessionExport: true });
    expect(takeRestoredWorkspace()).toBeNull();
  });

  it.each([
    ["no file", null],
    ["an empty file", ""],
    ["the text null", "null"],
  ])("restores nothing from %s, quietly", async (_case, stored) => {
    const { host } = workspaceHost(stored);
    const alert = vi.spyOn(window, "alert");
    await loadWorkspace();
    expect(takeRestoredWorkspace()).toBeNull();
    expect(alert).not.toHaveBeenCalled();
    expect(host.invokedCommands()).toEqual(["read_workspace"]);
  });

  it("sets a damaged file aside, tells the user, and goes on saving", async () => {
    const { host, written } = workspaceHost('{"rubric": ');
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    const error = vi.spyOn(console, "error").mockImplementation(() => {});

    await loadWorkspace();

    expect(takeRestoredWorkspace()).toBeNull();
    expect(host.invokedCommands()).toEqual(["read_workspace", "set_aside_workspace"]);
    expect(alert).toHaveBeenCalledWith(DAMAGED_WORKSPACE_ALERT);
    expect(DAMAGED_WORKSPACE_ALERT).toContain(" kept in Documents/ScoreHarbour/Current Work, ");
    expect(error.mock.calls[0]?.[0]).toBe("Saved workspace is damaged and was not loaded:");
    scheduleWorkspaceSave(() => sampleSnapshot());
    await flushWorkspace();
    expect(written()).toHaveLength(1);
  });

  it.each([
    ["the read fails", (host: ReturnType<typeof workspaceHost>["host"]) => host.fail("read_workspace", "Could not read workspace.json: Permission denied"), "Could not read workspace.json: Permission denied"],
    [
      "a damaged file cannot be set aside",
      (host: ReturnType<typeof workspaceHost>["host"]) => {
        host.answer("read_workspace", () => "{");
        host.fail("set_aside_workspace", "Could not rename workspace.json: Permission denied");
      },
      "Could not rename workspace.json: Permission denied",
    ],
  ])("turns saving off for the run when %s, so the stored work is never overwritten", async (_case, script, cause) => {
    const { host, written } = workspaceHost();
    script(host);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const statuses: WorkspaceStatus[] = [];
    subscribeWorkspaceStatus((status) => statuses.push(status));

    await expect(loadWorkspace()).rejects.toBe(cause);
    scheduleWorkspaceSave(() => sampleSnapshot());
    await expect(flushWorkspace()).rejects.toBe(SAVING_OFF_MESSAGE);

    expect(written()).toEqual([]);
    expect(statuses.at(-1)).toEqual({ state: "error", at: null, error: SAVING_OFF_MESSAGE });
  });
});
