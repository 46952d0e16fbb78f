// Random sequences of the user's acts on the session model, through the act
// runner, with what must hold after every act: each student's progress
// follows their grade status, a final grade has one score (the Score
// Summary's, the Grade Book's cell and the class export's), and an act its
// guard refuses writes nothing. Each sequence is replayable from its seed,
// which the test's name carries; SESSION_SEED=<n> runs that one alone.

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { declareAct, runAct, type Act, type Ran } from "../foundation/assessment/actRunner";
import { createAssessmentStore, type AssessmentStore } from "../foundation/assessment/assessmentStore";
import { sessionTimerCallbacks } from "../foundation/assessment/assessmentOperations";
import { courseOfList, withClassList } from "../foundation/assessment/classListLoading";
import { getGradeStatus, loadDraft, loadFinalGrade, saveDraft } from "../foundation/assessment/gradeOperations";
import { lateRulesFor, scoreInSession } from "../foundation/assessment/sessionScore";
import * as sessionActs from "../foundation/assessment/sessionActs";
import { initialSessionWork, withWorkingRecord, type AssessmentWork } from "../foundation/assessment/sessionWork";
import type { ClassList, Student } from "../foundation/model/class-list/classListTypes";
import type { GradingData } from "../foundation/model/grading-record/gradingRecordTypes";
import { NO_SYNC } from "../foundation/model/grading-record/gradeBookSync";
import { programTypeOf } from "../foundation/model/grading-record/gradingScore";
import { rosterStudent } from "../foundation/testing/classFixtures";
import { criterion, rubric } from "../foundation/testing/testRubric";
import { studentGradeSummary, type ExportSession } from "../class-manager/classExports";
import { startBatchAct } from "../class-manager/classManagerActs";
import { createFromClassListAct, typeMarkAct } from "../grading/gradebook/gradebookActs";
import { chooseColumnAct, finalizeAndNextAct, moveStudentAct, saveDraftAct } from "../grading/tool/gradingToolActs";

const STEPS = 60;
const FIXED_SEEDS = Array.from({ length: 24 }, (_, index) => 1000 + index * 7919);
const givenSeed = Number.parseInt(process.env.SESSION_SEED ?? "", 10);
const SEEDS = Number.isFinite(givenSeed) ? [givenSeed] : [...FIXED_SEEDS, Math.floor(Math.random() * 2 ** 31)];

/** A small, fast generator of numbers in [0, 1) from a seed (mulberry32). */
function generator(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
    mixed = (mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed)) ^ mixed;
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 4294967296;
  };
}

const POOL: Student[] = ["P1", "P2", "P3", "P4", "P5", "P6"].map((id, index) => rosterStudent(id, `Student ${index + 1}`));
// Lateness counts from the record's own due time (the rubric names none), as every page counts it today.
const RUBRIC = rubric([criterion("c1", 40), criterion("c2", 30), criterion("c3", 30)], {
  assignmentInfo: { title: "Essay 1", description: "An essay", totalPoints: 100, passingThreshold: 60, weight: 10 },
});
const LEVEL_KEYS = ["dev", "pro", "exc"];
const DUE = "2031-09-01T17:00";
// Mostly on time; a day, two days and a week late.
const SUBMISSIONS = ["", "2031-09-01T12:00", "2031-08-30T09:00", "2031-09-01T16:59", "2031-09-02T18:00", "2031-09-03T19:00", "2031-09-08T09:00"];

const classOf = (students: readonly Student[]): ClassList => ({
  students: [...students],
  gradingProgress: students.map(() => ({ status: "pending", gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: "ENG101", courseName: "Writing", programType: "Degree" },
});

/** Loading a class list, as Home and the Class Manager take one in. */
const loadClassListAct = declareAct<ClassList>({ change: (work, list) => withClassList(work, list, courseOfList(list)) });

interface Model {
  store: AssessmentStore;
  random: () => number;
  clock: () => Date;
  /** The "Grade Book Project" setting the Grading Tool keeps. */
  storedColumn: string | null;
  /** The record the Grading Tool shows, once the grader changed it. */
  shown: GradingData | null;
  /** The Grading Tool's work held back, to be written before the next act; its release. */
  held: (() => void) | null;
  /** The session as the held work left it once written, in this step. */
  afterHeld: AssessmentWork | null;
  trace: string[];
  told: string[];
}

const pick = <T>(model: Model, list: readonly T[]): T | undefined => list[Math.floor(model.random() * list.length)];
const someOf = <T>(model: Model, list: readonly T[]): T[] => list.filter(() => model.random() < 0.7);

/** A session as grading starts: the class, the rubric and a grade book with a chosen column, the timer on. */
function freshSession(model: Model): void {
  const { store } = model;
  store.set({ ...store.get(), work: { ...initialSessionWork(), sessionExpirationEnabled: true }, sessionActive: true });
  run(model, loadClassListAct, classOf(POOL));
  store.updateWork((work) => ({ ...work, sharedRubric: RUBRIC }));
  run(model, createFromClassListAct, undefined);
  const column = store.get().work.gradeBook?.projects[0]?.id ?? null;
  const chosen = run(model, chooseColumnAct, column ?? NO_SYNC);
  if (chosen.done) model.storedColumn = chosen.answer;
}

function run<I, T>(model: Model, act: Act<I, T>, input: I): Ran<T> {
  return runAct(model.store, act, input, { tell: (message) => void model.told.push(message), now: model.clock });
}

const shownId = (work: AssessmentWork): string => work.currentStudent?.id ?? "";

/** What the Grading Tool shows for the current student: the record the grader changed, else the session's. */
function shownRecord(model: Model, work: AssessmentWork): GradingData {
  const changed = model.shown;
  return changed !== null && changed.student.id === shownId(work) && shownId(work) !== "" ? changed : work.gradingData;
}

/** The record the Grading Tool shows once the grader gave it marks and a submission time. */
function gradedRecord(model: Model, work: AssessmentWork): GradingData {
  const shown = work.gradingData;
  const rubricGrading: GradingData["rubricGrading"] = {};
  for (const { id } of RUBRIC.criteria) {
    const level = pick(model, [...LEVEL_KEYS, ""]);
    if (level !== undefined && level !== "") rubricGrading[id] = { criterionId: id, selectedLevel: level };
  }
  return {
    ...shown,
    student: { ...shown.student, id: shownId(work), name: work.currentStudent?.name ?? "" },
    rubricGrading,
    assignment: { ...shown.assignment, dueAt: DUE },
    metadata: { ...shown.metadata, submittedAt: pick(model, SUBMISSIONS) ?? "" },
  };
}

type Step = { name: string; weight: number; take: (model: Model) => Ran<unknown> | null };

const classStudents = (work: AssessmentWork): Student[] => work.classList?.students ?? [];

// What the user does, and the program's own writes the pages make on their behalf (the held draft, the session copy).
const STEP_LIST: Step[] = [
  {
    name: "grade the shown student (the draft held back a moment, and the session's copy)",
    weight: 6,
    take: (model) => {
      const work = model.store.get().work;
      const id = shownId(work);
      if (id === "" || !model.store.get().sessionActive) return null;
      const record = gradedRecord(model, work);
      model.shown = record;
      const drafts = model.random() < 0.5;
      // A newer change of the same student takes the place of the work held for the one before.
      model.held?.();
      model.held = model.store.holdWork(() => {
        model.held = null;
        if (drafts) model.store.updateWork((current) => saveDraft(current, id, record, { now: model.clock(), sessionActive: model.store.get().sessionActive }).work);
        model.store.updateWork((current) => withWorkingRecord(current, record));
        model.afterHeld = model.store.get().work;
      });
      return null;
    },
  },
  {
    name: "Save Draft",
    weight: 3,
    take: (model) => {
      const work = model.store.get().work;
      return run(model, saveDraftAct, { studentId: shownId(work), record: shownRecord(model, work) });
    },
  },
  {
    name: "Finalize & Next",
    weight: 4,
    take: (model) => {
      const work = model.store.get().work;
      return run(model, finalizeAndNextAct, { studentId: shownId(work), record: shownRecord(model, work), programType: programTypeOf(work.classList), storedColumn: model.storedColumn });
    },
  },
  {
    name: "the roster's Finalize",
    weight: 3,
    take: (model) => {
      const work = model.store.get().work;
      const student = pick(model, classStudents(work).filter((entry) => getGradeStatus(work, entry.id) === "draft"));
      if (student === undefined) return null;
      return run(model, sessionActs.finalizeStudentAct, { studentId: student.id, storedColumn: model.storedColumn, programType: programTypeOf(work.classList), moveOn: false });
    },
  },
  {
    name: "the roster's Unlock",
    weight: 2,
    take: (model) => {
      const student = pick(model, classStudents(model.store.get().work));
      return student === undefined ? null : run(model, sessionActs.unlockGradeAct, student.id);
    },
  },
  {
    name: "the roster's Edit",
    weight: 3,
    take: (model) => {
      const student = pick(model, classStudents(model.store.get().work));
      return student === undefined ? null : run(model, sessionActs.openStudentAct, { student, options: { assignmentFromRubric: true } });
    },
  },
  {
    name: "a student's cell in the Grade Book opened for grading",
    weight: 2,
    take: (model) => {
      const student = pick(model, model.store.get().work.gradeBook?.students ?? []);
      if (student === undefined) return null;
      return run(model, sessionActs.openStudentAct, { student: rosterStudent(student.id, student.name), options: { assignmentFromRubric: false } });
    },
  },
  {
    name: "Next or Previous Student",
    weight: 3,
    take: (model) => {
      const work = model.store.get().work;
      const step = model.random() < 0.7 ? 1 : -1;
      const edited = model.shown !== null && shownRecord(model, work) === model.shown;
      return run(model, moveStudentAct, { step, draft: edited ? { studentId: shownId(work), record: model.shown as GradingData } : null });
    },
  },
  { name: "Start batch grading", weight: 1, take: (model) => run(model, startBatchAct, undefined) },
  {
    name: "a class list loaded",
    weight: 1,
    take: (model) => run(model, loadClassListAct, classOf(someOf(model, POOL))),
  },
  {
    name: "the class list reloaded from a newer roster",
    weight: 2,
    take: (model) => {
      const students = someOf(model, POOL).map((student) => (model.random() < 0.2 ? { ...student, name: `${student.name} (corrected)` } : student));
      return run(model, sessionActs.reloadRosterAct, { fileName: "roster.xlsx", students });
    },
  },
  {
    name: "a Grade Book Project chosen, N/A among them",
    weight: 2,
    take: (model) => {
      const items = model.store.get().work.gradeBook?.projects.map((item) => item.id) ?? [];
      const chosen = run(model, chooseColumnAct, pick(model, [...items, NO_SYNC]) ?? NO_SYNC);
      if (chosen.done) model.storedColumn = chosen.answer;
      return chosen;
    },
  },
  {
    name: "a mark typed into the Grade Book",
    weight: 3,
    take: (model) => {
      const book = model.store.get().work.gradeBook;
      const student = pick(model, book?.students ?? []);
      const item = pick(model, book?.projects ?? []);
      if (student === undefined || item === undefined) return null;
      const typed = pick(model, ["", "7", "12.5", "19", "oops"]) ?? "";
      return run(model, typeMarkAct, { studentId: student.id, itemId: item.id, typed, unreadable: false });
    },
  },
  { name: "Reset grading status", weight: 1, take: (model) => run(model, sessionActs.resetGradingAct, undefined) },
  { name: "Pause", weight: 1, take: (model) => run(model, sessionActs.pauseGradingAct, undefined) },
  { name: "Resume grading", weight: 1, take: (model) => run(model, sessionActs.resumeGradingAct, undefined) },
  {
    name: "the session timer expired",
    weight: 1,
    take: (model) => {
      // The Grading Tool drops what it held once the session is over.
      model.held?.();
      model.held = null;
      sessionTimerCallbacks(model.store).onExpiry();
      return null;
    },
  },
  {
    name: "a new session, after an expired one",
    weight: 2,
    take: (model) => {
      if (model.store.get().sessionActive) return null;
      freshSession(model);
      return null;
    },
  },
];

const TOTAL_WEIGHT = STEP_LIST.reduce((sum, step) => sum + step.weight, 0);

function chooseStep(model: Model): Step {
  let left = model.random() * TOTAL_WEIGHT;
  for (const step of STEP_LIST) {
    left -= step.weight;
    if (left < 0) return step;
  }
  return STEP_LIST[0] as Step;
}

// ---- what must hold ----

function progressProblems(work: AssessmentWork): string[] {
  const list = work.classList;
  if (list === null) return [];
  if (list.gradingProgress.length !== list.students.length) return [`${list.gradingProgress.length} progress entries for ${list.students.length} students`];
  return list.students.flatMap((student, index) => {
    const entry = list.gradingProgress[index];
    const status = getGradeStatus(work, student.id);
    const expected = status === "final" ? ["completed_final", "final"] : status === "draft" ? ["completed_draft", "draft"] : null;
    const found = `${String(entry?.status)}/${String(entry?.gradeType)}`;
    if (expected === null) return entry?.status === "completed_final" || entry?.status === "completed_draft" ? [`${student.id} has no grade but progress ${found}`] : [];
    if (entry === undefined || entry.status !== expected[0] || entry.gradeType !== expected[1]) return [`${student.id} is ${status} but progress ${found}`];
    return entry.lastModified === null || entry.lastModified === undefined ? [`${student.id} is ${status} without a time`] : [];
  });
}

function scoreProblems(work: AssessmentWork): string[] {
  const rubricNow = work.sharedRubric;
  if (rubricNow === null) return [];
  const exportSession: ExportSession = {
    classList: work.classList ?? classOf([]),
    rubric: rubricNow,
    statusOf: (id) => getGradeStatus(work, id),
    recordOf: (id, status) => (status === "final" ? loadFinalGrade(work, id) : loadDraft(work, id)),
    lateRulesOf: (record) => lateRulesFor(work, record.course.code),
    programType: programTypeOf(work.classList),
  };
  return Object.keys(work.finalGrades).flatMap((id) => {
    const final = loadFinalGrade(work, id);
    if (final === null) return [];
    const summary = scoreInSession(work, final).finalScore;
    const scores: Record<string, unknown> = { "the Score Summary": summary, "the saved total": final.totalScore?.finalScore, "the class export": studentGradeSummary(exportSession, id).score };
    // The cell the sync wrote with this very final grade, when it wrote one.
    const cell = Object.values(work.gradeBook?.grades[id] ?? {}).find((entry) => entry?.lastModified === final.finalizedAt);
    if (cell !== undefined && cell !== null) scores["the Grade Book's cell"] = cell.adjustedScore;
    const differing = Object.entries(scores).filter(([, value]) => value !== summary);
    return differing.length === 0 ? [] : [`${id}: ${Object.entries(scores).map(([where, value]) => `${where} ${String(value)}`).join(", ")}`];
  });
}

// ---- the sequences ----

beforeEach(() => {
  vi.spyOn(window, "alert").mockImplementation(() => {});
  vi.spyOn(console, "info").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("the session under random acts", () => {
  it.each(SEEDS)("keeps what must hold after every act (seed %i)", (seed) => {
    let time = Date.UTC(2031, 8, 10, 8, 0, 0);
    const clock = (): Date => new Date(time);
    const model: Model = { store: createAssessmentStore({ now: clock }), random: generator(seed), clock, storedColumn: null, shown: null, held: null, afterHeld: null, trace: [], told: [] };
    freshSession(model);
    for (let index = 0; index < STEPS; index++) {
      time += 60_000;
      const step = chooseStep(model);
      const before = model.store.get().work;
      model.afterHeld = null;
      const ran = step.take(model);
      const after = model.store.get().work;
      const outcome = ran === null ? (after === before ? " (nothing to do)" : "") : ran.done ? "" : ` (refused: ${ran.refusal})`;
      model.trace.push(`${index + 1}. ${step.name}${outcome}`);
      const where = `seed ${seed}, replay with SESSION_SEED=${seed}:\n${model.trace.join("\n")}`;
      if (ran !== null) expect(model.held, `work held back was not written before the act (${where})`).toBeNull();
      // Work held back is the user's earlier work, written before the act is even looked at; the act adds nothing.
      if (ran !== null && !ran.done) expect(after, `a refused act wrote (${where})`).toBe(model.afterHeld ?? before);
      expect(progressProblems(after), `progress (${where})`).toEqual([]);
      expect(scoreProblems(after), `final scores (${where})`).toEqual([]);
    }
  });
});
