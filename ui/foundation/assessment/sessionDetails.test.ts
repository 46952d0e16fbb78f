import { describe, expect, it } from "vitest";

import { editSessionDetails, switchSessionTimer } from "./sessionDetails";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

const BEFORE: AssessmentWork = {
  ...initialSessionWork(),
  sessionMetadata: { ...initialSessionWork().sessionMetadata, assignmentLetter: "A", assignmentNumber: 1, sessionName: "Clay", version: "002" },
};

describe("the session's details", () => {
  it.each<[string, Parameters<typeof editSessionDetails>[1]]>([
    ["the letter", { assignmentLetter: "C" }],
    ["the number", { assignmentNumber: 7 }],
    ["the version, padded on leaving", { version: "003" }],
    ["the name", { sessionName: "Glaze" }],
  ])("%s changes alone", (_field, changes) => {
    expect(editSessionDetails(BEFORE, changes)).toEqual({ ...BEFORE, sessionMetadata: { ...BEFORE.sessionMetadata, ...changes } });
  });

  it("a field left as it was (a version field left without a change) is no change", () => {
    expect(editSessionDetails(BEFORE, { version: "002", sessionName: "Clay" })).toBe(BEFORE);
  });

  it.each<[boolean, boolean]>([
    [false, true],
    [true, false],
  ])("the timer switch from %s to %s", (from, to) => {
    const before = { ...BEFORE, sessionExpirationEnabled: from };
    expect(switchSessionTimer(before, to)).toEqual({ ...before, sessionExpirationEnabled: to });
    expect(switchSessionTimer(before, from)).toBe(before);
  });
});
