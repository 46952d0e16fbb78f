import { describe, expect, it } from "vitest";

import * as XLSX from "@e965/xlsx";

import { finalGradesOf, normalizeGradebook, shownLetter } from "./gradebookModel";
import { effectiveScore } from "../../foundation/model/gradebook/gradeCells";
import { syncFinalGrade } from "../../foundation/model/grading-record/gradeBookSync";
import * as files from "./gradebookFiles";
import { gradebookHtml } from "./gradebookHtml";
import { gradebookStatistics } from "../../foundation/model/gradebook/gradebookStatistics";
import type { GradeItem, Gradebook } from "../../foundation/model/gradebook/gradebookTypes";
import { gradebookSheetRows, writeWorkbook } from "./gradebookWorkbook";

const NOW = new Date("2026-04-05T12:30:00.000Z");

function sampleBook(): Gradebook {
  return normalizeGradebook({
    projects: [
      { id: "p1", name: "Lab 1", maxPoints: 40, weight: 60 },
      { id: "p2", name: "Essay #1 (final)", maxPoints: 100, weight: 40, scheme: "percentage" },
    ],
    students: [
      { id: "s1", name: "Ana Diaz", studentNumber: "1001", email: "ana@college.example", program: "Biology" },
      { id: "s2", name: "Ben <b>Ode</b>", studentNumber: "", email: "" },
      { id: "s3", name: "Cy Park" },
    ],
    grades: {
      s1: { p1: { rawScore: 23, percentage: 58, letterGrade: "F" }, p2: { rawScore: 90, adjustedScore: 80, percentage: 80, penaltyCounted: true } },
      s2: { p1: { rawScore: 40, percentage: 100, letterGrade: "A+", lastModified: "2026-04-01T00:00:00.000Z" } },
    },
    metadata: { courseCode: "BIO101", courseName: "Biology & Life", instructor: "Dr. Vale", term: "2026", programType: "Degree", lastModified: "2026-04-02T08:00:00.000Z" },
  });
}

describe("file names", () => {
  it("names the grade book after its course code, else 'course', and an item after its name with every other character as _", () => {
    const book = sampleBook();
    expect(files.gradebookFileName(book, "json", NOW)).toBe("gradebook_BIO101_2026-04-05.json");
    expect(files.gradebookFileName({ ...book, metadata: { courseCode: "" } }, "xlsx", NOW)).toBe("gradebook_course_2026-04-05.xlsx");
    expect(files.itemFileName(book.projects[1] as GradeItem, NOW)).toBe("project_Essay__1__final__2026-04-05.json");
  });
});

describe("the grade book as JSON, out and back in", () => {
  it("gives back the same items, students, grades and metadata, apart from the import marks", () => {
    const book = sampleBook();
    const text = files.gradebookExportText(book, NOW);
    expect(Object.keys(JSON.parse(text) as object)).toEqual(["projects", "students", "grades", "metadata", "exportedAt", "version", "sessionExport", "privacyCompliant"]);
    expect(text).toContain('\n  "projects": [');
    expect(text).not.toContain("adjustedScore\": null");
    const read = files.readGradebookFile(text, NOW);
    if (!read.ok) throw new Error(read.reason);
    const { sessionOnly, importedAt, ...metadata } = read.value.book.metadata;
    expect(sessionOnly).toBe(true);
    expect(importedAt).toBe(NOW.toISOString());
    expect({ ...read.value.book, metadata }).toEqual(book);
    expect(files.gradebookImportedMessage(read.value, true)).toBe(
      "Gradebook imported successfully!\n3 students, 2 projects\n\n\u26a0\ufe0f Data will be cleared after 1 hour or when application restarts.",
    );
    expect(files.gradebookImportedMessage(read.value, false)).toBe("Gradebook imported successfully!\n3 students, 2 projects");
  });

  it.each<[string, string, string]>([
    ["unreadable JSON", "{ nope", "JSON"],
    ["no grades", JSON.stringify({ projects: [], students: [{ id: "a" }] }), "Invalid gradebook file format. Missing required fields."],
    ["grades null", JSON.stringify({ projects: [1], students: [1], grades: null }), "Invalid gradebook file format. Missing required fields."],
    ["not an object", "5", "Invalid gradebook file format. Missing required fields."],
    ["projects not a list", JSON.stringify({ projects: {}, students: [], grades: {} }), "Invalid projects data structure."],
    ["students not a list", JSON.stringify({ projects: [], students: { a: 1 }, grades: {} }), "Invalid students data structure."],
    ["a student without an id", JSON.stringify({ projects: [], students: [{ name: "Ana" }], grades: {} }), "Invalid students data structure."],
    ["a repeated id", JSON.stringify({ projects: [], students: [{ id: "a" }, { id: "a" }], grades: {} }), "Invalid students data structure."],
  ])("refuses %s", (_name, text, reason) => {
    const read = files.readGradebookFile(text, NOW);
    expect(read.ok).toBe(false);
    if (!read.ok) expect(read.reason).toContain(reason);
  });

  it("accepts empty grades and a bare grade book", () => {
    expect(files.readGradebookFile(JSON.stringify({ projects: [], students: [{ id: "a", name: "A" }], grades: {} }), NOW).ok).toBe(true);
  });
});

describe("one item's marks, out and in", () => {
  const programType = "Degree";

  it("exports a record per student with the shown letter, and null for a student without a mark", () => {
    const book = sampleBook();
    const file = JSON.parse(files.itemExportText(book, book.projects[0] as GradeItem, programType, NOW)) as Record<string, unknown>;
    expect(Object.keys(file)).toEqual(["projectTitle", "projectId", "maxPoints", "weight", "exportedAt", "version", "courseCode", "courseName", "studentGrades"]);
    expect(file.studentGrades).toEqual([
      { studentId: "s1", studentNumber: "1001", name: "Ana Diaz", email: "ana@college.example", grade: { rawScore: 23, percentage: 58, letterGrade: "F", lastModified: null } },
      { studentId: "s2", studentNumber: "", name: "Ben <b>Ode</b>", email: "", grade: { rawScore: 40, percentage: 100, letterGrade: "A+", lastModified: "2026-04-01T00:00:00.000Z" } },
      { studentId: "s3", studentNumber: "", name: "Cy Park", email: "", grade: null },
    ]);
  });

  const column = (records: Record<string, unknown>[], fields: Record<string, unknown> = {}): files.ColumnFile => {
    const read = files.readColumnFile(JSON.stringify({ projectTitle: "Lab 1", maxPoints: 40, studentGrades: records, ...fields }));
    if (!read.ok) throw new Error(read.reason);
    return read.value;
  };

  it("matches by student number first, then id, then name in any letter case; a null grade leaves the cell", () => {
    const book = sampleBook();
    const item = book.projects[0] as GradeItem;
    const plan = files.planColumnImport(
      book,
      item,
      column([
        { studentNumber: "1001", studentId: "s3", grade: { rawScore: 30 } },
        { studentId: "s3", name: "Cy Park", grade: null },
        { name: "BEN <b>ODE</b>", grade: { rawScore: 10 } },
      ]),
      programType,
      NOW,
    );
    expect([...plan.cells.keys()]).toEqual(["s1", "s2"]);
    expect(plan.cells.get("s1")).toEqual({ rawScore: 30, percentage: 75, letterGrade: "B+", lastModified: NOW.toISOString() });
    expect(plan.cells.get("s2")?.rawScore).toBe(10);
    expect(plan.overwrites).toBe(2);
    expect(plan.title).toBe("same");
  });

  it("works percentages out on the file's maximum, uncapped, and says so when it differs from the item's", () => {
    const book = sampleBook();
    const item = { ...(book.projects[1] as GradeItem), name: "Project 3" };
    const plan = files.planColumnImport(book, item, column([{ studentId: "s3", grade: { rawScore: 45 } }], { maxPoints: 40 }), programType, NOW);
    expect(plan.cells.get("s3")?.percentage).toBe(113);
    expect(plan.otherMaximum).toBe(40);
    expect(plan.title).toBe("retitle");
    expect(files.columnImportMessage(plan, "Lab 1", 100)).toBe(
      'Imported grades for 1 student(s) into "Lab 1".\n\nThe file\'s scores are out of 40 points, not this item\'s 100; their percentages are worked out on 40.',
    );
    const noMax = files.planColumnImport(book, item, column([{ studentId: "s3", grade: { rawScore: 45, percentage: 90 } }], { maxPoints: 0 }), programType, NOW);
    expect(noMax.cells.get("s3")?.percentage).toBe(45);
  });

  it("never matches by a name that occurs more than once in the file or the book, and counts those students", () => {
    const twins = normalizeGradebook({ ...sampleBook(), students: [{ id: "t1", name: "Sam Lee" }, { id: "t2", name: "sam lee" }, { id: "u", name: "Una" }] });
    const item = twins.projects[0] as GradeItem;
    const inBook = files.planColumnImport(twins, item, column([{ name: "Sam Lee", grade: { rawScore: 20 } }, { name: "Una", grade: { rawScore: 10 } }]), programType, NOW);
    expect([...inBook.cells.keys()]).toEqual(["u"]);
    expect(inBook.ambiguousNames).toBe(2);
    const inFile = files.planColumnImport(sampleBook(), item, column([{ name: "Cy Park", grade: { rawScore: 1 } }, { name: "cy park", grade: { rawScore: 2 } }]), programType, NOW);
    expect(inFile.cells.size).toBe(0);
    expect(inFile.ambiguousNames).toBe(1);
    expect(files.columnImportMessage(inFile, "Lab 1", 40)).toContain("1 student(s) were not matched");
  });

  it("keeps a late penalty through an export and an import", () => {
    const book = sampleBook();
    const essay = book.projects[1] as GradeItem;
    const text = files.itemExportText(book, essay, programType, NOW);
    const exported = (JSON.parse(text) as { studentGrades: { grade: unknown }[] }).studentGrades[0];
    expect(exported?.grade).toEqual({ rawScore: 90, adjustedScore: 80, percentage: 80, letterGrade: "", lastModified: null });
    const read = files.readColumnFile(text);
    if (!read.ok) throw new Error(read.reason);
    const plan = files.planColumnImport(book, book.projects[0] as GradeItem, read.value, programType, NOW);
    expect(plan.cells.get("s1")).toEqual({ rawScore: 90, adjustedScore: 80, percentage: 80, letterGrade: "A", penaltyCounted: true, lastModified: NOW.toISOString() });
    const next = normalizeGradebook(files.applyColumnImport(book, "p1", plan, null, NOW));
    expect(next.grades.s1?.p1).toEqual(plan.cells.get("s1"));
  });

  it("brings a column back into the item it was exported from with every mark as it was, a synced grade's rubric percentage too", () => {
    const start = normalizeGradebook({
      projects: [{ id: "lab", name: "Lab", maxPoints: 60, weight: 100 }],
      students: [
        { id: "s1", name: "Ana Diaz", studentNumber: "1001" },
        { id: "s2", name: "Ben Ode" },
        { id: "s3", name: "Cy Park" },
        { id: "s4", name: "Di Roy" },
      ],
      grades: { s2: { lab: { rawScore: 50, adjustedScore: 45, percentage: 75, penaltyCounted: true } }, s4: { lab: { rawScore: 30, percentage: 50, letterGrade: "F" } } },
      metadata: { programType },
    });
    // A rubric out of 40 points: 25 points are 62 %, whatever the item's maximum.
    const synced = syncFinalGrade({ book: start, studentId: "s1", totalScore: { rawScore: 25, finalScore: 25, finalPercentage: 62, totalMaxPoints: 40 }, choice: "lab", title: "", programType, now: NOW });
    if (synced.book === null) throw new Error(synced.reason);
    const book = normalizeGradebook(synced.book);
    const item = book.projects[0] as GradeItem;
    const read = files.readColumnFile(files.itemExportText(book, item, programType, NOW));
    if (!read.ok) throw new Error(read.reason);
    const later = new Date("2026-04-06T09:00:00.000Z");
    const back = normalizeGradebook(files.applyColumnImport(book, "lab", files.planColumnImport(book, item, read.value, programType, later), null, later));
    const mark = (from: Gradebook, id: string): unknown => {
      const entry = from.grades[id]?.lab;
      return entry === null || entry === undefined ? null : { points: effectiveScore(entry), rawScore: entry.rawScore, percentage: entry.percentage, letter: shownLetter(item, entry, programType) };
    };
    expect(mark(book, "s1")).toEqual({ points: 25, rawScore: 25, percentage: 62, letter: "C" });
    for (const id of ["s1", "s2", "s3", "s4"]) expect(mark(back, id), id).toEqual(mark(book, id));
    // A score changed in the file is a new mark, worked out on the maximum.
    const edited = read.value.records.map((record) => (record.studentId === "s4" ? { ...record, grade: { rawScore: 45 } } : record));
    expect(files.planColumnImport(book, item, { ...read.value, records: edited }, programType, later).cells.get("s4")?.percentage).toBe(75);
  });

  describe("a column file into Essay 1 (of 20)", () => {
    const EARLIER = "2026-04-01T00:00:00.000Z";
    // Ana's grade synced from a rubric of 25 points (its percentage is the rubric's), Ben's late, Cy's typed.
    const essayBook = (maxPoints = 20): Gradebook =>
      normalizeGradebook({
        projects: [{ id: "essay1", name: "Essay 1", maxPoints, weight: 100 }],
        students: [
          { id: "s1", name: "Ana Diaz", studentNumber: "1001" },
          { id: "s2", name: "Ben Ode", studentNumber: "1002" },
          { id: "s3", name: "Cy Park", studentNumber: "1003" },
        ],
        grades: {
          s1: { essay1: { rawScore: 18, adjustedScore: 18, percentage: 72, letterGrade: "B", penaltyCounted: true, lastModified: EARLIER } },
          s2: { essay1: { rawScore: 12, adjustedScore: 11, percentage: 55, letterGrade: "F", penaltyCounted: true, lastModified: EARLIER } },
          s3: { essay1: { rawScore: 15, percentage: 75, letterGrade: "B+", lastModified: EARLIER } },
        },
        metadata: { programType },
      });
    const ownExport = (): Record<string, unknown> => {
      const book = essayBook();
      return JSON.parse(files.itemExportText(book, book.projects[0] as GradeItem, programType, NOW)) as Record<string, unknown>;
    };
    const withRecord = (file: Record<string, unknown>, studentId: string, grade: Record<string, unknown>): Record<string, unknown> => ({
      ...file,
      studentGrades: (file.studentGrades as Record<string, unknown>[]).map((record) => (record.studentId === studentId ? { ...record, grade } : record)),
    });
    // The same points as Ana's and Ben's cells, and other points for Cy, in a file of another item.
    const otherItem = (projectTitle: string, projectId: string, maxPoints: number): Record<string, unknown> => ({
      projectTitle,
      projectId,
      maxPoints,
      studentGrades: [
        { studentNumber: "1001", grade: { rawScore: 18, adjustedScore: 18 } },
        { studentNumber: "1002", grade: { rawScore: 12, adjustedScore: 11 } },
        { studentNumber: "1003", grade: { rawScore: 16 } },
      ],
    });

    interface Expected {
      /** The percentage of each cell written, by student; the other cells stay as they were. */
      written: Record<string, number>;
      overwrites: number;
      message: string;
    }

    it.each<[string, () => Record<string, unknown>, number, Expected]>([
      ["its own column exported and brought back", ownExport, 20, { written: {}, overwrites: 0, message: 'Imported grades for 3 student(s) into "Essay 1".' }],
      [
        "its own column with Cy's mark changed",
        () => withRecord(ownExport(), "s3", { rawScore: 17 }),
        20,
        { written: { s3: 85 }, overwrites: 1, message: 'Imported grades for 3 student(s) into "Essay 1".' },
      ],
      [
        "its own column once its maximum went up to 25 in the header",
        () => withRecord(ownExport(), "s3", { rawScore: 17 }),
        25,
        {
          written: { s3: 85 },
          overwrites: 1,
          message: 'Imported grades for 3 student(s) into "Essay 1".\n\nThe file\'s scores are out of 20 points, not this item\'s 25; the percentages of the 1 mark(s) it changes are worked out on 20.',
        },
      ],
      [
        "another item of the same maximum",
        () => otherItem("Quiz 2", "quiz2", 20),
        20,
        { written: { s3: 80 }, overwrites: 1, message: 'Imported grades for 3 student(s) into "Quiz 2".' },
      ],
      [
        "another item of another maximum, equal points or not",
        () => otherItem("Reading Quiz", "reading", 50),
        20,
        {
          written: { s1: 36, s2: 22, s3: 32 },
          overwrites: 3,
          message: 'Imported grades for 3 student(s) into "Reading Quiz".\n\nThe file\'s scores are out of 50 points, not this item\'s 20; their percentages are worked out on 50.',
        },
      ],
    ])("%s", (_case, file, maxPoints, expected) => {
      const book = essayBook(maxPoints);
      const item = book.projects[0] as GradeItem;
      const read = files.readColumnFile(JSON.stringify(file()));
      if (!read.ok) throw new Error(read.reason);
      const plan = files.planColumnImport(book, item, read.value, programType, NOW);
      expect(plan.overwrites).toBe(expected.overwrites);
      const title = read.value.projectTitle;
      expect(files.columnImportMessage(plan, title, item.maxPoints)).toBe(expected.message);
      const next = normalizeGradebook(files.applyColumnImport(book, "essay1", plan, title === item.name ? null : title, NOW));
      for (const student of book.students) {
        const percentage = expected.written[student.id];
        const cell = next.grades[student.id]?.essay1;
        if (percentage === undefined) expect(cell, student.id).toEqual(book.grades[student.id]?.essay1);
        else expect(cell, student.id).toMatchObject({ percentage, lastModified: NOW.toISOString() });
      }
      // A late-adjusted score in the file stays the points counted.
      if (expected.written.s2 !== undefined) expect(next.grades.s2?.essay1).toMatchObject({ rawScore: 12, adjustedScore: 11, penaltyCounted: true });
    });
  });

  it("asks about the title of an item whose name is not Project and a number", () => {
    const book = sampleBook();
    expect(files.planColumnImport(book, book.projects[1] as GradeItem, column([]), programType, NOW).title).toBe("ask");
  });

  it("writes the planned cells and the new title", () => {
    const book = sampleBook();
    const plan = files.planColumnImport(book, book.projects[0] as GradeItem, column([{ studentId: "s3", grade: { rawScore: 20 } }]), programType, NOW);
    const next = files.applyColumnImport(book, "p1", plan, "Lab One", NOW);
    expect(next.projects[0]?.name).toBe("Lab One");
    expect(next.grades.s3?.p1).toMatchObject({ rawScore: 20, percentage: 50 });
    expect(next.grades.s1).toBe(book.grades.s1);
    expect(next.metadata.lastModified).toBe(NOW.toISOString());
  });

  it.each<[string, unknown]>([
    ["no title", { studentGrades: [] }],
    ["a title of 0", { projectTitle: 0, studentGrades: [] }],
    ["no records", { projectTitle: "Lab" }],
  ])("refuses a file with %s", (_name, file) => {
    expect(files.readColumnFile(JSON.stringify(file))).toEqual({ ok: false, reason: "Invalid project export file. Missing projectTitle or studentGrades." });
  });
});

describe("the grade book as a workbook and as HTML", () => {
  const book = sampleBook();
  const finals = finalGradesOf(book, "Degree");

  it("writes one sheet of numbers and texts that reads back as written", async () => {
    const rows = gradebookSheetRows(book, finals, "Degree");
    expect(rows[0]).toEqual([
      "Student ID", "Student Number", "Student Name", "Email", "Program",
      "Lab 1 (Points)", "Lab 1 (%)", "Lab 1 (Letter)",
      "Essay #1 (final) (Points)", "Essay #1 (final) (%)", "Essay #1 (final) (Letter)",
      "Final %", "Final Grade",
    ]);
    const workbook = XLSX.read(await writeWorkbook(rows), { type: "array" });
    expect(workbook.SheetNames).toEqual(["Gradebook"]);
    const back = XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets.Gradebook as XLSX.WorkSheet, { header: 1, defval: null });
    expect(back.slice(1)).toEqual([
      ["s1", "1001", "Ana Diaz", "ana@college.example", "Biology", 23, 58, "F", 80, 80, null, 67, "C+"],
      ["s2", null, "Ben <b>Ode</b>", null, null, 40, 100, "A+", null, null, null, 100, "A+"],
      ["s3", null, "Cy Park", null, null, null, null, null, null, null, null, 0, "N/A"],
    ]);
  });

  it("escapes every text, marks failing rows (a student without marks too) and shows empty marks as -", () => {
    const html = gradebookHtml({
      book,
      finalGrades: finals,
      statistics: gradebookStatistics(book, finals, 60),
      threshold: 60,
      programType: "Degree",
      now: NOW,
      logoHtml: "",
      localTime: (time) => time.toISOString(),
    });
    expect(html).toContain("<title>Gradebook - BIO101</title>");
    expect(html).toContain("<h1>Assignment Gradebook: BIO101 - Biology &amp; Life</h1>");
    expect(html).toContain("BIO101 | Instructor: Dr. Vale | Term: 2026");
    expect(html).toContain("Exported on 2026-04-05T12:30:00.000Z | Total Students: 3 | Total Projects: 2");
    expect(html).toContain("Ben &lt;b&gt;Ode&lt;/b&gt;<span class=\"student-id\">ID: s2</span>");
    expect(html).not.toContain("<b>Ode</b>");
    expect(html).toContain("<td>23/40<br>58% (F)</td>");
    expect(html).toContain("<td>80/100<br>80%</td>");
    expect(html).toContain('<td class="no-data">-</td>');
    expect(html.match(/<tr class="failing-row">/g)).toHaveLength(1);
    expect(html).toContain("Last Modified: 2026-04-02T08:00:00.000Z");
    expect(html).toContain('<div class="stat-label">Class Average</div><div class="stat-value">84%</div>');
  });

  it("prints a number that is not finite as nothing, never as NaN or Infinity", () => {
    const html = gradebookHtml({
      book,
      finalGrades: new Map([["s1", { percentage: Number.NaN, letter: "N/A" }]]),
      statistics: { classAverage: Number.NaN, highest: Number.POSITIVE_INFINITY, lowest: 0, passingRate: Number.NaN },
      threshold: 60,
      programType: "Degree",
      now: NOW,
      logoHtml: "",
      localTime: (time) => time.toISOString(),
    });
    expect(html).not.toMatch(/NaN|Infinity/);
    expect(html).toContain('<div class="stat-label">Class Average</div><div class="stat-value">%</div>');
    expect(html).toContain('<div class="stat-label">Lowest Grade</div><div class="stat-value">0%</div>');
    expect(html).toContain('<td class="final-cell">%<br>N/A</td>');
  });
});
