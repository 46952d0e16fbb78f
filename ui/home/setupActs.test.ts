import { describe, expect, it } from "vitest";

import { initialSessionWork, type AssessmentWork } from "../foundation/assessment/sessionWork";
import type { GradeItem, Gradebook } from "../foundation/model/gradebook/gradebookTypes";
import * as acts from "./setupActs";

const NOW = new Date("2031-03-04T05:06:07.000Z");
const NEW_ID = `project_${NOW.getTime()}`;
const STILL_LIFE: GradeItem = { id: "p1", name: "A1: Still life", maxPoints: 100, weight: 60 };
const CLAY = { assignmentLetter: "B", assignmentNumber: 2, sessionName: "Clay", version: "004" };

function book(selectedProjectId?: string): Gradebook {
  const metadata = { courseCode: "ART101", lastModified: "2031-01-01T00:00:00.000Z" };
  return {
    projects: [STILL_LIFE],
    students: [{ id: "s1", name: "Ana" }],
    grades: { s1: { p1: null } },
    metadata: selectedProjectId === undefined ? metadata : { ...metadata, selectedProjectId },
  };
}

const work = (gradeBook: Gradebook | null): AssessmentWork => ({ ...initialSessionWork(), gradeBook, sessionMetadata: { ...CLAY } });

describe("linking a grade item", () => {
  it.each<[string, AssessmentWork, GradeItem | null, Gradebook | null, typeof CLAY]>([
    ["an item is marked in the grade book and names the session", work(book()), STILL_LIFE, book("p1"), { ...CLAY, assignmentLetter: "A", assignmentNumber: 1, sessionName: "Still life" }],
    ["another item takes the mark from the one linked", work(book("p0")), STILL_LIFE, book("p1"), { ...CLAY, assignmentLetter: "A", assignmentNumber: 1, sessionName: "Still life" }],
    ["no item clears the mark and keeps the session's name", work(book("p1")), null, { ...book(), metadata: { ...book().metadata, selectedProjectId: null } }, CLAY],
    ["an item without a grade book only names the session", work(null), STILL_LIFE, null, { ...CLAY, assignmentLetter: "A", assignmentNumber: 1, sessionName: "Still life" }],
  ])("%s", (_case, before, item, gradeBook, sessionMetadata) => {
    expect(acts.linkGradeItem(before, item)).toEqual({ ...before, gradeBook, sessionMetadata });
  });

  it("without a grade book, no item changes nothing", () => {
    const before = work(null);
    expect(acts.linkGradeItem(before, null)).toBe(before);
  });
});

describe("adding a grade item", () => {
  const added = (name: string, weight: number): GradeItem => ({ id: NEW_ID, name, maxPoints: 100, weight, created: NOW.toISOString() });

  it.each<[string, string, AssessmentWork, GradeItem, Partial<typeof CLAY>]>([
    ["joins the book with the weight left and is linked", "A2: Portrait", work(book()), added("A2: Portrait", 40), { assignmentLetter: "A", assignmentNumber: 2, sessionName: "Portrait" }],
    ["a name without a code keeps the session's code", "Figure", work(book("p1")), added("Figure", 40), { sessionName: "Figure" }],
  ])("%s", (_case, name, before, item, named) => {
    const after = acts.addGradeItem(before, name, NOW);
    expect(after.answer).toEqual(item);
    const given = before.gradeBook as Gradebook;
    expect(after.work).toEqual({
      ...before,
      gradeBook: { ...given, projects: [...given.projects, item], metadata: { ...given.metadata, selectedProjectId: NEW_ID } },
      sessionMetadata: { ...CLAY, ...named },
    });
  });

  it("numbers its id after the book as the work holds it, never one an item has", () => {
    const held = { ...book(), projects: [STILL_LIFE, { ...STILL_LIFE, id: NEW_ID, weight: 10 }] };
    const after = acts.addGradeItem(work(held), "C1: Bust", NOW);
    expect(after.answer).toMatchObject({ id: `project_${NOW.getTime() + 1}`, weight: 30 });
    expect(after.work.gradeBook?.projects.map((item) => item.id)).toEqual(["p1", NEW_ID, `project_${NOW.getTime() + 1}`]);
  });
});

describe("naming a new project", () => {
  it("with a grade book adds and links its item, as adding one does", () => {
    const before = work(book());
    expect(acts.nameNewProject(before, "A2: Portrait", NOW)).toEqual(acts.addGradeItem(before, "A2: Portrait", NOW));
  });

  it("without a grade book takes only the code and name", () => {
    const before = work(null);
    expect(acts.nameNewProject(before, "c3: Figure", NOW)).toEqual({
      work: { ...before, sessionMetadata: { ...CLAY, assignmentLetter: "C", assignmentNumber: 3, sessionName: "Figure" } },
      answer: null,
    });
  });
});

describe("editing the assignment's details", () => {
  it.each<[string, acts.AssignmentFields]>([
    ["the letter", { assignmentLetter: "D" }],
    ["the number", { assignmentNumber: 9 }],
    ["the name", { sessionName: "Vase" }],
  ])("%s changes alone, the grade book untouched", (_field, fields) => {
    const before = work(book("p1"));
    const after = acts.editAssignment(before, fields);
    expect(after).toEqual({ ...before, sessionMetadata: { ...CLAY, ...fields } });
    expect(after.gradeBook).toBe(before.gradeBook);
  });
});
