// Random sequences of what a grader does on the Grading Tool page, run on the
// real page and session, each step checked against a small reference: what
// was given to each student. No student's record changes except by an action
// for that student, and no student is finalised without a press of Finalize
// made for them. A failing sequence is replayed with GRADING_MODEL_SEED=<seed>.

import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent, { type UserEvent } from "@testing-library/user-event";
import { useEffect } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { isDraftNewerThanFinal } from "../../foundation/assessment/gradeOperations";
import { useAssessment, type AssessmentState } from "../../foundation/assessment/useAssessment";
import type { ClassList } from "../../foundation/model/class-list/classListTypes";
import type { SavedGrade } from "../../foundation/model/grading-record/gradingRecordTypes";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";
import { stubEditorLayout } from "../../foundation/testing/editorLayout";
import { hostWithSettings } from "../../foundation/testing/hostScript";
import { commentPlainText } from "../../foundation/editor/commentHtml";
import { GradingToolPage } from "./GradingToolPage";
import { criterion, rubric } from "../../foundation/testing/testRubric";

const CRITERIA = ["c1", "c2"] as const;
type CriterionId = (typeof CRITERIA)[number];
const LEVELS = { dev: "Developing", pro: "Proficient", exc: "Excellent" } as const;
type LevelKey = keyof typeof LEVELS;
// Criteria of 10 points at 0.7, 0.8 and 0.9: the ranges a grader may adjust within.
const RANGE: Record<LevelKey, [number, number]> = { dev: [7, 7], pro: [8, 8], exc: [9, 10] };

const RUBRIC = rubric(CRITERIA.map((id) => criterion(id, 10)));
const person = (id: string, name: string) => ({ id, name, email: `${id}@college.example`, component: "", program: "", level: "", campus: "", status: "" });
const STUDENTS = [person("s1", "Ana Diaz"), person("s2", "Ben Ode"), person("s3", "Cy Park")];
const CLASS: ClassList = { students: STUDENTS, gradingProgress: STUDENTS.map(() => ({ status: "pending", gradeType: null, lastModified: null })) };

/** What was given to one criterion of one student. */
interface Given {
  level: LevelKey | null;
  points: number | null;
  comment: string;
}
type Work = Record<CriterionId, Given>;
interface Reference {
  work: Work;
  /** Something was given: only then may the student have a draft. */
  given: boolean;
  /** The work as it was at the last press of Finalize for this student. */
  final: Work | null;
}

const blankWork = (): Work => ({ c1: { level: null, points: null, comment: "" }, c2: { level: null, points: null, comment: "" } });
const copyWork = (work: Work): Work => ({ c1: { ...work.c1 }, c2: { ...work.c2 } });

function workOf(grade: SavedGrade): Work {
  const work = blankWork();
  for (const id of CRITERIA) {
    const entry = grade.rubricGrading[id];
    const level = typeof entry?.selectedLevel === "string" ? (entry.selectedLevel as LevelKey) : null;
    work[id] = { level, points: level !== null && typeof entry?.customPoints === "number" ? entry.customPoints : null, comment: commentPlainText(entry?.customComments) };
  }
  return work;
}

/** Seeded numbers in [0, 1). */
function randomFrom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let value = state;
    value = Math.imul(value ^ (value >>> 15), value | 1);
    value ^= value + Math.imul(value ^ (value >>> 7), value | 61);
    return ((value ^ (value >>> 14)) >>> 0) / 4294967296;
  };
}

let session: AssessmentState | null = null;

function Session() {
  const state = useAssessment();
  useEffect(() => {
    session = state;
  });
  const { setSharedRubric, initializeGradingSession, setClassList, setActiveTab } = state;
  useEffect(() => {
    setSharedRubric(RUBRIC);
    setClassList(CLASS);
    initializeGradingSession(CLASS, RUBRIC);
    setActiveTab("grading-tool");
  }, [setSharedRubric, initializeGradingSession, setClassList, setActiveTab]);
  return null;
}

// The page as the application root holds it: made again when the session is replaced.
function Page() {
  const { workspaceReady, activeTab, sharedRubric, sessionGeneration } = useAssessment();
  return workspaceReady && activeTab === "grading-tool" && sharedRubric !== null ? <GradingToolPage key={sessionGeneration} /> : null;
}

const live = (): AssessmentState => {
  if (session === null) throw new Error("no session");
  return session;
};
const card = (id: CriterionId): HTMLElement => screen.getByRole("region", { name: `Criterion ${id}` });

beforeAll(stubEditorLayout);

beforeEach(async () => {
  session = null;
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.spyOn(console, "info").mockImplementation(() => {});
  const host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  settingsStore.setItem(SETTING.gradingCriteriaView, "grid");
  window.scrollTo = vi.fn();
});

afterEach(() => {
  vi.useRealTimers();
});

type Action = "pick" | "level" | "comment" | "adjust" | "import" | "undo" | "finalize" | "finalizeTwice" | "back" | "reopen";
// Giving work comes up more often than moving on, so students hold work when the moves come.
const ACTIONS: readonly Action[] = [
  ...(["level", "level", "level", "comment", "comment", "adjust", "adjust", "import", "import", "undo", "undo"] as const),
  ...(["pick", "finalize", "finalizeTwice", "back", "reopen"] as const),
];

const envSeed = Number(process.env.GRADING_MODEL_SEED);
const SEEDS = Number.isInteger(envSeed) ? [envSeed] : [11, 23, 47];
const STEPS = 30;

describe("the grading record under random sequences of the page's actions", () => {
  it.each(SEEDS)("seed %i", async (seed) => {
    console.log(`grading record model: seed ${seed} (replay with GRADING_MODEL_SEED=${seed})`);
    const random = randomFrom(seed);
    const pickOf = <T,>(list: readonly T[]): T => list[Math.floor(random() * list.length)] as T;
    const user: UserEvent = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });

    const reference = new Map<string, Reference>(STUDENTS.map((student) => [student.id, { work: blankWork(), given: false, final: null }]));
    const ref = (id: string): Reference => reference.get(id) as Reference;
    let index = 0;
    // The comments-file import whose "Undo import" the row shows: for this student only.
    let undoable: { criterion: CriterionId; before: string } | null = null;
    const log: string[] = [];
    const current = (): string => STUDENTS[index]?.id ?? "";
    const settle = () => act(() => vi.advanceTimersByTimeAsync(1100));

    render(
      <AssessmentProvider>
        <Session />
        <Page />
      </AssessmentProvider>,
    );
    await screen.findByRole("heading", { name: "Ana Diaz" });

    const graded = (): CriterionId[] => CRITERIA.filter((id) => ref(current()).work[id].level !== null);

    async function run(action: Action): Promise<string> {
      const me = ref(current());
      switch (action) {
        case "pick": {
          const to = Math.floor(random() * STUDENTS.length);
          act(() => live().goToStudentInSession(STUDENTS[to]));
          index = to;
          undoable = null;
          return `pick ${STUDENTS[to]?.id}`;
        }
        case "level": {
          const id = pickOf(CRITERIA);
          const level = pickOf(Object.keys(LEVELS) as LevelKey[]);
          fireEvent.click(within(card(id)).getByRole("radio", { name: new RegExp(LEVELS[level]) }));
          if (me.work[id].level !== level) me.work[id] = { ...me.work[id], level, points: null };
          me.given = true;
          return `level ${id} ${level}`;
        }
        case "comment": {
          // Typed into an empty box: where a click puts the caret in a filled one depends on a layout the test page lacks.
          const empty = graded().filter((id) => me.work[id].comment === "");
          if (empty.length === 0) return "comment (no empty comment of a graded criterion)";
          const id = pickOf(empty);
          const words = pickOf(["ok", "go", "fine"]);
          await user.click(within(card(id)).getByRole("textbox", { name: `Feedback for Criterion ${id}` }));
          await user.click(card(id).querySelector(".ProseMirror") as HTMLElement);
          await user.keyboard(words);
          me.work[id].comment = words;
          me.given = true;
          return `comment ${id} ${words}`;
        }
        case "adjust": {
          const id = pickOf(graded().length > 0 ? graded() : CRITERIA);
          const level = me.work[id].level;
          if (level === null) return "adjust (no graded criterion)";
          const typed = pickOf([6, 9.5, 10, 12]);
          const field = within(card(id)).getByRole("spinbutton");
          fireEvent.focus(field);
          fireEvent.change(field, { target: { value: String(typed) } });
          fireEvent.blur(field);
          const [low, high] = RANGE[level];
          me.work[id].points = Math.min(high, Math.max(low, typed));
          me.given = true;
          return `adjust ${id} ${typed}`;
        }
        case "import": {
          const id = pickOf(graded().length > 0 ? graded() : CRITERIA);
          if (me.work[id].level === null) return "import (no graded criterion)";
          const words = pickOf(["Polished", "Clearer"]);
          const row = card(id);
          const before = me.work[id].comment;
          if (before === words) return `import ${id} (same words)`;
          await user.click(within(row).getByRole("button", { name: `Import comments for Criterion ${id}` }));
          const file = { type: "scoreharbour-criterion-comments", version: 1, criterion: { id }, comments: `<p>${words}</p>`, frameNotes: [] };
          fireEvent.change(within(row).getByRole("textbox", { name: `Pasted comments JSON for Criterion ${id}` }), { target: { value: JSON.stringify(file) } });
          fireEvent.click(within(row).getByRole("button", { name: "Import pasted JSON" }));
          fireEvent.click(within(row).getByRole("button", { name: "Import anyway" }));
          me.work[id].comment = words;
          me.given = true;
          undoable = { criterion: id, before };
          return `import ${id} ${words}`;
        }
        case "undo": {
          const undo = CRITERIA.flatMap((id) => within(card(id)).queryAllByRole("button", { name: "Undo import" }).map((button) => ({ id, button })));
          expect(undo.map((entry) => entry.id), "only the import made for the student shown can be undone").toEqual(undoable === null ? [] : [undoable.criterion]);
          const [first] = undo;
          if (first === undefined || undoable === null) return "undo (nothing to undo)";
          fireEvent.click(first.button);
          me.work[undoable.criterion].comment = undoable.before;
          undoable = null;
          return `undo ${first.id}`;
        }
        case "finalize":
        case "finalizeTwice": {
          const button = screen.getByRole("button", { name: "Finalize & Next" });
          if (action === "finalize") await user.click(button);
          else await user.dblClick(button);
          me.final = copyWork(me.work);
          undoable = null;
          if (index < STUDENTS.length - 1) index += 1;
          else act(() => live().setActiveTab("grading-tool"));
          return action;
        }
        case "back": {
          const button = screen.getByRole("button", { name: "Previous Student" });
          if (index === 0) return "back (at the first student)";
          await user.click(button);
          index -= 1;
          undoable = null;
          return "back";
        }
        case "reopen": {
          const saved = JSON.stringify(live().getSessionSnapshot());
          act(() => {
            live().clearAllData();
            live().importSession(JSON.parse(saved));
          });
          undoable = null;
          return "reopen";
        }
      }
    }

    function check(): void {
      const state = live();
      const where = `seed ${seed} after ${log.join(", ")}`;
      expect(state.currentStudent?.id, where).toBe(current());
      expect(screen.getByRole("heading", { level: 1 }), where).toHaveTextContent(STUDENTS[index]?.name ?? "");
      expect(Object.keys(state.finalGrades).sort(), `${where}: finalised only by a press for the student`).toEqual(
        STUDENTS.filter((student) => ref(student.id).final !== null).map((student) => student.id),
      );
      for (const student of STUDENTS) {
        const expected = ref(student.id);
        const draft = state.loadDraft(student.id);
        const final = state.loadFinalGrade(student.id);
        if (!expected.given) expect(draft, `${where}: ${student.id} was given nothing, so has no draft`).toBeNull();
        if (final !== null) expect(workOf(final), `${where}: ${student.id}'s final grade`).toEqual(expected.final);
        const shown = final !== null && !isDraftNewerThanFinal(draft, final) ? final : draft;
        expect(shown === null ? blankWork() : workOf(shown), `${where}: ${student.id}'s record`).toEqual(expected.work);
      }
    }

    for (let step = 0; step < STEPS; step += 1) {
      const action = pickOf(ACTIONS);
      log.push(await run(action));
      await settle();
      await screen.findByRole("heading", { name: STUDENTS[index]?.name ?? "" });
      check();
    }
  }, 120_000);
});
