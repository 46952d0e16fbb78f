import * as XLSX from "@e965/xlsx";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { NO_STUDENTS } from "../model/class-list/classListReader";
import type { ClassList } from "../model/class-list/classListTypes";
import { rowsOf } from "../model/class-list/workbook/workbookAnswer";
import { answerFor } from "../model/class-list/workbook/workbookRows";
import { createAssessmentStore, type AssessmentStore } from "./assessmentStore";
import { loadClassListInto, type ClassListLoadOptions } from "./classListLoading";

vi.mock("../model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

const HEADER = ["Component", "ID", "Name", "Program", "Level", "Campus", "Status", "Email"];

function workbook(ids: string[], head: string[][]): Uint8Array {
  const rows = [...head, HEADER, ...ids.map((id) => ["LEC", id, `Student ${id}`, "P", "1", "East", "Active", "s@x.example"])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "List");
  return new Uint8Array(XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}

const FULL_HEAD = [["Fall 2026"], ["ART101 - Drawing Section 3 - East"], ["Professors:", "R. Lark"]];
const BARE_HEAD = [["no course line here"]];

const OLD: ClassList = {
  students: [{ component: "", id: "old", name: "Old", email: "", program: "", level: "", campus: "", status: "" }],
  gradingProgress: [{ status: "pending", gradeType: null, lastModified: null }],
};

let store: AssessmentStore;
let writes: number;

beforeEach(() => {
  store = createAssessmentStore();
  writes = 0;
  store.subscribe(() => (writes += 1));
});

const load = (bytes: Uint8Array, options: ClassListLoadOptions) => loadClassListInto(store, { name: "art.xlsx", bytes }, options);

describe("loadClassListInto", () => {
  it.each<[string, string[][], ClassListLoadOptions["course"], Record<string, string>]>([
    ["the built list's course, with its defaults", BARE_HEAD, "list", { code: "IMPORTED", name: "Excel Import", instructor: "TBD", term: "TBD" }],
    ["the sheet's own course, empty where it has none", BARE_HEAD, "sheet", { code: "", name: "", instructor: "", term: "" }],
    ["the sheet's course, its professors as instructor", FULL_HEAD, "sheet", { code: "ART101", name: "Drawing", instructor: "R. Lark", term: "Fall 2026" }],
  ])("takes the list in one change, the record taking %s", async (_case, head, course, expected) => {
    const answer = await load(workbook(["1", "2"], head), { course });
    expect(answer.loaded).toBe(true);
    expect(writes).toBe(1);
    const work = store.get().work;
    expect(work.classList?.students.map((student) => student.id)).toEqual(["1", "2"]);
    expect(work.gradingData.course).toMatchObject(expected);
  });

  it.each<[string, Uint8Array, string]>([
    ["a sheet without students", workbook([], FULL_HEAD), NO_STUDENTS],
    ["a picture named as a workbook", new Uint8Array([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0]), "The file is not an Excel workbook: it is a GIF picture."],
  ])("leaves the session untouched for %s", async (_case, bytes, error) => {
    store.updateWork((work) => ({ ...work, classList: OLD }));
    writes = 0;
    const answer = await load(bytes, { course: "list" });
    expect(answer.loaded).toBe(false);
    expect(answer.loaded ? "" : answer.error).toContain(error);
    expect(writes).toBe(0);
    expect(store.get().work.classList).toBe(OLD);
  });

  it("into an empty session only, leaves a list that came meanwhile", async () => {
    const bytes = workbook(["1"], FULL_HEAD);
    expect(await load(bytes, { course: "list", onlyIntoEmpty: true })).toMatchObject({ loaded: true });
    writes = 0;
    expect(await load(workbook(["9"], FULL_HEAD), { course: "list", onlyIntoEmpty: true })).toEqual({ loaded: false, error: null });
    expect(writes).toBe(0);
    expect(store.get().work.classList?.students.map((student) => student.id)).toEqual(["1"]);
  });
});
