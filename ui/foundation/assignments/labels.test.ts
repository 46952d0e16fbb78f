import { describe, expect, it } from "vitest";

import {
  assignmentCode,
  assignmentInfoOf,
  dueLabel,
  formatDueDate,
  formatDueTime,
  gradedLabel,
  sessionVersionLabel,
  setupChecklist,
  splitDocumentPath,
  toIsoDate,
  weightLabel,
} from "./labels";

describe("labels", () => {
  it.each([
    [{ letter: "A", number: 3 }, "A3"],
    [{ letter: "A", number: 0 }, "A"],
    [{ letter: "", number: 4 }, "4"],
    [{ letter: "", number: 0 }, "\u2014"],
  ])("assignmentCode(%j) is %j", (assignment, code) => {
    expect(assignmentCode(assignment)).toBe(code);
  });

  it.each([
    [{ students: null, graded: null }, ""],
    [{ students: 24, graded: 10 }, "10 of 24 graded"],
    [{ students: 24, graded: null }, "0 of 24 graded"],
    [{ students: 0, graded: 2 }, "2 graded"],
    [{ students: null, graded: 5 }, "5 graded"],
  ])("gradedLabel(%j) is %j", (entry, label) => {
    expect(gradedLabel(entry)).toBe(label);
  });

  it("labels a session version by its number, else its name", () => {
    expect(sessionVersionLabel({ version: "004", name: "A3 - Jump - v004" })).toBe("v004");
    expect(sessionVersionLabel({ version: null, name: "Notes" })).toBe("Notes");
  });

  it.each([
    ["2031-03-05", "Mar 5, 2031"],
    ["2031-12-25", "Dec 25, 2031"],
    ["  next Friday ", "next Friday"],
    ["2031-13-05", "2031-13-05"],
  ])("formatDueDate(%j) is %j", (text, label) => {
    expect(formatDueDate(text)).toBe(label);
  });

  it.each([
    ["0:05", "12:05 AM"],
    ["09:30", "9:30 AM"],
    ["12:00", "12:00 PM"],
    ["23:59:00", "11:59 PM"],
    ["noon", ""],
  ])("formatDueTime(%j) is %j", (text, label) => {
    expect(formatDueTime(text)).toBe(label);
  });

  it.each([
    ["2031-03-05", "2031-03-05"],
    ["March 5, 2031", "2031-03-05"],
    ["whenever", ""],
    ["", ""],
  ])("toIsoDate(%j) is %j", (text, iso) => {
    expect(toIsoDate(text)).toBe(iso);
  });

  it.each([
    [{ dueWeek: " 6 ", dueDateCustom: "2031-03-05", dueTime: "14:00" }, "Week 6 (Mar 5, 2031 2:00 PM)"],
    [{ dueWeek: "6" }, "Week 6"],
    [{ dueDateCustom: "2031-03-05" }, "Mar 5, 2031"],
    [{ dueTime: "8:15" }, "8:15 AM"],
    [{ dueWeek: 6 }, "Week 6"],
    [{ dueWeek: null, dueDateCustom: ["2031-03-05"] }, ""],
    [{}, ""],
  ])("dueLabel(%j) is %j", (details, label) => {
    expect(dueLabel(details)).toBe(label);
  });

  it.each([
    [" 25% ", "25%"],
    ["30", "30%"],
    [12.5, "12.5%"],
    ["", ""],
    [null, ""],
  ])("weightLabel(%j) is %j", (weight, label) => {
    expect(weightLabel({ weightPercentage: weight })).toBe(label);
  });

  it("reads an assignment's info with empty texts and zero numbers for what is missing", () => {
    expect(assignmentInfoOf({ letter: "B", name: "Lab", path: "x" })).toEqual({ letter: "B", number: 0, name: "Lab", description: "", category: "", order: 0 });
  });

  it.each([
    ["C:\\Courses\\Physics\\A3 - Jump - v002.ScoreHarbour", { name: "A3 - Jump - v002", folder: "C:\\Courses\\Physics" }],
    ["/home/sam/notes.scoreharbour", { name: "notes", folder: "/home/sam" }],
  ])("splitDocumentPath(%j)", (path, parts) => {
    expect(splitDocumentPath(path)).toEqual(parts);
  });

  it("ticks the set-up steps that are done", () => {
    const entries = setupChecklist({
      sessionMetadata: { sessionName: "Flour Sack Jump" },
      sharedRubric: { assignmentInfo: { title: "" }, criteria: [] },
      classList: { students: [] },
      gradeBook: { students: [{ id: "1" }] },
      programType: null,
    });
    expect(entries.map((entry) => [entry.id, entry.label, entry.done])).toEqual([
      ["project", "Project", true],
      ["rubric", "Rubric", false],
      ["class", "Class and gradebook", true],
      ["program", "Program level", false],
    ]);
  });
});
