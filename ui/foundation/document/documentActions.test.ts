import { describe, expect, it } from "vitest";

import type { ActionGuard, GuardOptions } from "./actionGuard";
import { DOCUMENT_ACTION_NAMES, documentActionsOf, guardedActions, MENU_DOCUMENT_ACTIONS, type DocumentActionBodies } from "./documentActions";

function recordingGuard(): { guard: ActionGuard; runs: GuardOptions[] } {
  const runs: GuardOptions[] = [];
  const guard: ActionGuard = {
    run: async (action, options = {}) => {
      runs.push({ ...(options.wait === true ? { wait: true } : {}), ...(options.passFailure === true ? { passFailure: true } : {}) });
      return action();
    },
    isBusy: () => false,
  };
  return { guard, runs };
}

describe("the document actions", () => {
  it("run each body through the guard with the action's own options and arguments", async () => {
    const calls: unknown[][] = [];
    const body =
      (answer: unknown) =>
      (...args: unknown[]) => {
        calls.push(args);
        return answer;
      };
    const bodies = Object.fromEntries(DOCUMENT_ACTION_NAMES.map((name) => [name, body(`${name} done`)])) as unknown as DocumentActionBodies;
    const { guard, runs } = recordingGuard();
    const actions = guardedActions(bodies, guard);

    expect(await actions.movedFolder("/a", "/b")).toBe("movedFolder done");
    expect(await actions.saveVersion({ project: "/p", assignment: "/p/A1" })).toBe("saveVersion done");
    expect(await actions.open()).toBe("open done");
    expect(calls).toEqual([["/a", "/b"], [{ project: "/p", assignment: "/p/A1" }], []]);
    expect(runs).toEqual([{ wait: true }, { passFailure: true }, {}]);
    expect(Object.keys(documentActionsOf({ ...actions, extra: 1 } as typeof actions))).toEqual([...DOCUMENT_ACTION_NAMES]);
  });

  it("give the File menu's items their actions, and none to the actions no item runs", () => {
    expect(MENU_DOCUMENT_ACTIONS).toEqual({
      "file.new": "newSession",
      "file.open": "open",
      "file.save": "save",
      "file.saveAs": "saveAs",
      "file.importJson": "importJson",
      "file.exportJson": "exportJson",
      "file.recent.clear": "clearRecent",
    });
  });
});
