import { describe, expect, it } from "vitest";

import { chooseFirstPage, nextTrack, shownPage, startTrack } from "./pageRules";

describe("the first page", () => {
  it.each([
    ["starting on Home shows Home whatever was restored", false, true, "gradebook", "calculators", "home"],
    ["not on Home: the restored page stays", false, false, "gradebook", "calculators", "gradebook"],
    ["not on Home, restored on Home: the last page", false, false, "home", "calculators", "calculators"],
    ["not on Home, restored on Home, no last page: the Class Manager", false, false, "home", null, "class-manager"],
    ["a new session lands on Home, not on the last page", true, false, "home", "gradebook", "home"],
    ["a new session lands on Home whatever was restored", true, false, "gradebook", "gradebook", "home"],
  ])("%s", (_case, freshSession, startOnHome, restoredPage, lastPage, first) => {
    expect(chooseFirstPage({ freshSession, startOnHome, restoredPage, lastPage })).toBe(first);
  });

  it.each([
    ["grading-tool", "grading-tool"],
    ["excel-import-test", "excel-import-test"],
    ["no-such-page", "home"],
    ["", "home"],
  ])("shownPage(%j) is %j", (page, shown) => {
    expect(shownPage(page)).toBe(shown);
  });
});

describe("the page track", () => {
  it("keeps the heavy pages visited, empties them down to the page shown when the session is cleared, and remembers where Help came from", () => {
    let track = startTrack("home", 0);
    for (const page of ["grading-tool", "home", "rubric-creator", "calculators", "help"] as const) track = nextTrack(track, page, 0);
    expect(track).toEqual({ page: "help", generation: 0, kept: ["grading-tool", "rubric-creator"], helpFrom: "calculators" });

    track = nextTrack(track, "help", 1);
    expect(track.kept).toEqual([]);
    track = nextTrack(track, "gradebook", 2);
    expect(track).toEqual({ page: "gradebook", generation: 2, kept: ["gradebook"], helpFrom: "calculators" });
  });
});
