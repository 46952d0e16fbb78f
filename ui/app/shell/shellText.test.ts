import { describe, expect, it } from "vitest";

import { autosaveIntervalLabel } from "../../foundation/document";
import {
  autosaveBadge,
  autosaveMinuteOptions,
  navigationKeyHint,
  placeAutosavePopover,
  placeSessionPopover,
  sessionNumberFromText,
  studentProgressText,
  workspaceSavedText,
  zoomFactorFromPayload,
  zoomPercentText,
} from "./shellText";

const time = (at: number): string => `@${at}`;

describe("placeSessionPopover", () => {
  it.each([
    ["below the card, 320 wide", { left: 10, top: 60, bottom: 110 }, [1400, 900], { top: 116, left: 10, width: 320, maxHeight: 776 }],
    ["kept 8 from the left edge", { left: 2, top: 60, bottom: 110 }, [1400, 900], { top: 116, left: 8, width: 320, maxHeight: 776 }],
    ["kept 8 from the right edge", { left: 1300, top: 60, bottom: 110 }, [1400, 900], { top: 116, left: 1072, width: 320, maxHeight: 776 }],
    ["narrowed in a narrow window", { left: 10, top: 60, bottom: 110 }, [300, 900], { top: 116, left: 8, width: 284, maxHeight: 776 }],
    ["at least 8 from the top", { left: 10, top: -200, bottom: -100 }, [1400, 900], { top: 8, left: 10, width: 320, maxHeight: 884 }],
    ["at least 160 high, scrolling inside", { left: 10, top: 600, bottom: 680 }, [1400, 700], { top: 686, left: 10, width: 320, maxHeight: 160 }],
  ])("%s", (_what, anchor, [width, height], expected) => {
    expect(placeSessionPopover(anchor, width ?? 0, height ?? 0)).toEqual(expected);
  });
});

describe("placeAutosavePopover", () => {
  it.each([
    ["above the button, at its left edge", { left: 300, top: 874, bottom: 894 }, { left: 300, bottom: 32 }],
    ["kept inside the right edge", { left: 1300, top: 874, bottom: 894 }, { left: 1072, bottom: 32 }],
    ["kept 8 from the left edge", { left: 0, top: 874, bottom: 894 }, { left: 8, bottom: 32 }],
  ])("%s", (_what, anchor, expected) => {
    expect(placeAutosavePopover(anchor, 1400, 900)).toEqual(expected);
  });
});

describe("autosaveBadge", () => {
  const on = { enabled: true, minutes: 10 };
  it.each([
    ["off wins over everything", { enabled: false, minutes: 10 }, { state: "error", at: 5 }, true, "Autosave off", "muted"],
    ["saving", on, { state: "saving", at: null }, true, "Autosaving\u2026", "busy"],
    ["saving without a file", on, { state: "saving", at: null }, false, "Autosaving\u2026", "busy"],
    ["failed", on, { state: "error", at: 5 }, true, "Autosave failed", "error"],
    ["no file yet", on, { state: "waiting", at: null }, false, "Autosave waits for first Save", "muted"],
    ["on, never run", on, { state: "idle", at: null }, true, "Autosave every 10 min", "on"],
    ["on, run before", on, { state: "saved", at: 42 }, true, "Autosave every 10 min \u00b7 last @42", "on"],
    ["every hour", { enabled: true, minutes: 60 }, { state: "idle", at: null }, true, "Autosave every hour", "on"],
  ])("%s", (_what, settings, status, hasFile, text, tone) => {
    expect(autosaveBadge(settings, status, hasFile, autosaveIntervalLabel, time)).toEqual({ text, tone });
  });
});

describe("workspaceSavedText", () => {
  const now = 10_000_000;
  it.each([
    ["never saved", null, "All work saved"],
    ["9.4 s ago", now - 9_400, "Saved just now"],
    ["9.6 s ago (rounds to 10)", now - 9_600, "Saved 10 s ago"],
    ["59 s ago", now - 59_000, "Saved 59 s ago"],
    ["59.6 s ago (rounds to 60)", now - 59_600, "Saved 1 min ago"],
    ["119 s ago", now - 119_000, "Saved 1 min ago"],
    ["59 min 59 s ago", now - 3_599_000, "Saved 59 min ago"],
    ["an hour ago", now - 3_600_000, `Saved at @${now - 3_600_000}`],
    ["a clock a little behind", now + 2_000, "Saved just now"],
  ])("%s: %s", (_what, at, text) => {
    expect(workspaceSavedText(at, now, time)).toBe(text);
  });
});

describe("autosaveMinuteOptions", () => {
  const choices = [1, 2, 5, 10, 15, 20, 30, 45, 60];
  it.each([
    ["a stored choice adds nothing", 10, choices],
    ["90 goes at the end", 90, [...choices, 90]],
    ["7 goes in its place", 7, [1, 2, 5, 7, 10, 15, 20, 30, 45, 60]],
    ["120 reads every 2 hours", 120, [...choices, 120]],
  ])("%s", (_what, current, expected) => {
    expect(autosaveMinuteOptions(choices, current)).toEqual(expected);
  });

  it("labels 90 and 120 as the panel shows them", () => {
    expect(autosaveIntervalLabel(90)).toBe("every 90 min");
    expect(autosaveIntervalLabel(120)).toBe("every 2 hours");
  });
});

describe("sessionNumberFromText", () => {
  it.each([
    ["", 1],
    ["0", 1],
    ["-3", 1],
    ["12", 12],
    ["7b", 7],
    ["abc", 1],
  ])("%j stores %d", (text, number) => {
    expect(sessionNumberFromText(text)).toBe(number);
  });
});

describe("the zoom shown", () => {
  it.each([
    [1.1, "110%"],
    [1, "100%"],
    [0.5, "50%"],
    [1.234, "123%"],
    [0, "100%"],
    [Number.NaN, "100%"],
    [Number.POSITIVE_INFINITY, "100%"],
    ["1.5", "150%"],
    ["", "100%"],
    [null, "100%"],
  ])("payload %j shows %s", (payload, text) => {
    expect(zoomPercentText(zoomFactorFromPayload(payload))).toBe(text);
  });
});

describe("navigationKeyHint", () => {
  it.each([
    ["home", null, " (Ctrl+Shift+H)"],
    ["assignment-library", 1, " (Ctrl+1)"],
    ["gradebook", 9, " (Ctrl+9)"],
    ["calculators", 10, ""],
    ["help", 13, ""],
  ])("%s at %s: %j", (id, _position, hint) => {
    expect(navigationKeyHint(id)).toBe(hint);
  });
});

describe("studentProgressText", () => {
  it.each([
    ["no students", { studentCount: 0, gradingActive: true, currentStudentIndex: 0, percentage: 0 }, null],
    ["24 students, none graded", { studentCount: 24, gradingActive: false, currentStudentIndex: 3, percentage: 0 }, "24 students \u00b7 0% graded"],
    ["grading the third", { studentCount: 24, gradingActive: true, currentStudentIndex: 2, percentage: 50 }, "Student 3 of 24 \u00b7 50% graded"],
    ["grading without an index", { studentCount: 5, gradingActive: true, currentStudentIndex: undefined, percentage: 20 }, "Student 1 of 5 \u00b7 20% graded"],
  ])("%s", (_what, inputs, text) => {
    expect(studentProgressText(inputs)).toBe(text);
  });
});
