import { describe, expect, it, vi } from "vitest";

import { rosterStudent } from "../testing/classFixtures";
import { actEnabled, actRefusal, declareAct, runAct, whileSessionActive } from "./actRunner";
import { createAssessmentStore } from "./assessmentStore";
import { told } from "./outcome";

const NOW = new Date("2031-03-04T05:06:07.000Z");
const EXPIRED = "The session expired.";
const NOBODY = "Nobody is shown.";

/** A store with a class list of one student, and what the user was told. */
function setUp() {
  const store = createAssessmentStore({ now: () => NOW });
  store.updateWork((work) => ({ ...work, classList: { students: [rosterStudent("A", "Ann")], gradingProgress: [{ status: "pending", gradeType: null, lastModified: null }] } }));
  const told: string[] = [];
  let writes = 0;
  store.subscribe((next, previous) => {
    if (next.work !== previous.work) writes += 1;
  });
  return { store, told, tell: (message: string) => void told.push(message), writes: () => writes };
}

/** Stores a note under the student's id as a draft, and tells the user whose it was. */
const noteAct = declareAct<string, string>({
  guard: whileSessionActive(EXPIRED),
  refuse: (_state, studentId) => (studentId === "" ? NOBODY : null),
  change: (work, studentId, { now }) => ({
    work: { ...work, drafts: { ...work.drafts, [studentId]: { ...work.gradingData, savedAt: now.toISOString(), type: "draft" } } },
    answer: studentId,
  }),
  message: (studentId) => `Noted for ${studentId}`,
});

describe("running an act", () => {
  it("writes what the pages hold back first, then the act in one write, with the invariants kept, and then tells the user", () => {
    const { store, told: said, tell, writes } = setUp();
    const order: string[] = [];
    store.holdWork(() => {
      order.push("held work");
      store.updateWork((work) => ({ ...work, activeTab: "grading-tool" }));
    });
    const ran = runAct(store, noteAct, "A", { tell: (message) => (order.push("told"), tell(message)), now: () => NOW });
    expect(ran).toEqual({ done: true, answer: "A" });
    expect(order).toEqual(["held work", "told"]);
    expect(writes()).toBe(2);
    expect(said).toEqual(["Noted for A"]);
    // The act stored a draft and nothing else; the store raised the progress in the same write.
    expect(store.get().work.classList?.gradingProgress[0]).toEqual({ status: "completed_draft", gradeType: "draft", lastModified: NOW.toISOString() });
  });

  it.each<[string, boolean, string, string]>([
    ["while the guard refuses", false, "A", EXPIRED],
    ["for an input it refuses", true, "", NOBODY],
  ])("refused %s: writes nothing, tells why and answers the refusal", (_case, sessionActive, input, refusal) => {
    const { store, told: said, tell, writes } = setUp();
    store.updateFlags({ sessionActive });
    const before = store.get().work;
    expect(runAct(store, noteAct, input, { tell })).toEqual({ done: false, refusal });
    expect(store.get().work).toBe(before);
    expect(writes()).toBe(0);
    expect(said).toEqual([refusal]);
  });

  it("tells the message the change gives, and the console its notice; a change may give the work alone", () => {
    const { store, told: said, tell } = setUp();
    const info = vi.spyOn(console, "info").mockImplementation(() => {});
    const saying = declareAct({ change: (work) => ({ ...told(work, 1, "From the change"), notice: "For the console" }), message: () => "From the declaration" });
    expect(runAct(store, saying, undefined, { tell })).toEqual({ done: true, answer: 1 });
    expect(said).toEqual(["From the change"]);
    expect(info).toHaveBeenCalledWith("For the console");
    const plain = declareAct({ change: (work) => ({ ...work, activeTab: "gradebook" as const }) });
    expect(runAct(store, plain, undefined, { tell })).toEqual({ done: true, answer: undefined });
    expect(store.get().work.activeTab).toBe("gradebook");
  });

  it("an act that keeps the session writes nothing", () => {
    const { store, tell, writes } = setUp();
    runAct(store, declareAct({ change: (work) => work }), undefined, { tell });
    expect(writes()).toBe(0);
  });

  it("lets the controls follow the guard alone: a refusal for an input leaves them live", () => {
    const { store } = setUp();
    expect(actEnabled(noteAct, store.get())).toBe(true);
    expect(actRefusal(noteAct, store.get(), "")).toBe(NOBODY);
    store.updateFlags({ sessionActive: false });
    expect(actEnabled(noteAct, store.get())).toBe(false);
    expect(actRefusal(noteAct, store.get(), "A")).toBe(EXPIRED);
  });

  it("writes held work once when an act runs while it is being written", () => {
    const { store, tell } = setUp();
    let written = 0;
    store.holdWork(() => {
      written += 1;
      runAct(store, noteAct, "A", { tell });
    });
    store.holdWork(() => (written += 10));
    store.flushHeldWork();
    expect(written).toBe(11);
  });
});
