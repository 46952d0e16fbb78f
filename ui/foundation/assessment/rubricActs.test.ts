import { describe, expect, it } from "vitest";

import { readRubric, type Rubric } from "../model/rubric";
import { criterion, rubric } from "../testing/testRubric";
import { linkRubric, openRubric, takeLibraryVersion, unlinkRubric } from "./rubricActs";
import { initialSessionWork, type AssessmentWork } from "./sessionWork";

const ESSAY = readRubric(rubric([criterion("c1", 10)]));
const LINKED: Rubric = { ...ESSAY, libraryId: "lib-1" };
const work = (sharedRubric: Rubric | null): AssessmentWork => ({ ...initialSessionWork(), sharedRubric });
const retitled = (title: string): Rubric => ({ ...ESSAY, assignmentInfo: { ...ESSAY.assignmentInfo, title } });

describe("the session's rubric acts", () => {
  it.each<[string, (before: AssessmentWork) => AssessmentWork, Rubric | null, Rubric | null]>([
    ["a rubric opened becomes the session's, read", (before) => openRubric(before, { criteria: [criterion("c2", 5)] } as unknown as Rubric), null, readRubric({ criteria: [criterion("c2", 5)] })],
    ["no rubric clears it", (before) => openRubric(before, null), ESSAY, null],
    ["the library's version of the linked rubric replaces it and keeps the link", (before) => takeLibraryVersion(before, "lib-1", retitled("Renamed")), LINKED, { ...retitled("Renamed"), libraryId: "lib-1" }],
    ["a deleted library rubric leaves the session's content without the link", (before) => unlinkRubric(before, "lib-1"), LINKED, ESSAY],
    ["a rubric seen equal to a library rubric is linked to it", (before) => linkRubric(before, ESSAY, "lib-2"), ESSAY, { ...ESSAY, libraryId: "lib-2" }],
  ])("%s", (_case, act, before, after) => {
    expect(act(work(before)).sharedRubric).toEqual(after);
  });

  it.each<[string, (before: AssessmentWork) => AssessmentWork, Rubric | null]>([
    ["the same rubric opened again", (before) => openRubric(before, ESSAY), ESSAY],
    ["another library rubric's new version", (before) => takeLibraryVersion(before, "lib-2", retitled("Other")), LINKED],
    ["a library version while the session's rubric is none", (before) => takeLibraryVersion(before, "lib-1", ESSAY), null],
    ["another library rubric deleted", (before) => unlinkRubric(before, "lib-2"), LINKED],
    ["an unlinked rubric's library rubric deleted", (before) => unlinkRubric(before, "lib-1"), ESSAY],
    ["a link for a rubric the session no longer holds", (before) => linkRubric(before, retitled("Gone"), "lib-2"), ESSAY],
  ])("%s changes nothing", (_case, act, before) => {
    const given = work(before);
    expect(act(given)).toBe(given);
  });
});
