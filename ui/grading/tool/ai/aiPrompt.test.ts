import { describe, expect, it } from "vitest";

import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { Rubric } from "../../../foundation/model/rubric";
import { NO_RUBRIC, NO_SECTION, buildFeedbackData, buildFeedbackPrompt, type PromptInput } from "./aiPrompt";

const rubric = {
  assignmentInfo: { title: "Bouncing Ball", description: "Squash and stretch", totalPoints: 40 },
  rubricLevels: [
    { level: "good", name: "Good", description: "Meets it", multiplier: 1 },
    { level: "weak", name: "Weak", description: "Not yet", multiplier: 0.5 },
  ],
  criteria: [
    { id: "c1", name: "Timing", description: "Spacing of frames", maxPoints: 20, levels: { good: { description: "Even arcs" }, weak: { description: "Jerky" } } },
    { id: "c2", name: "Polish", maxPoints: 20, levels: { good: { description: "Clean" }, weak: { description: "Rough" } } },
  ],
} as unknown as Rubric;

const record = {
  student: { name: "Jane Doe", id: "4821", email: "jdoe@college.example" },
  course: { code: "ANIM101", name: "Motion", instructor: "Sam Lee", evaluator: "" },
  assignment: { name: "A1 - Bouncing Ball" },
  rubricGrading: {
    c1: { criterionId: "c1", selectedLevel: "good", customPoints: 17, customComments: "<p>Jane, lovely arcs. Ask Sam about 4821.</p>", frameNotes: [{ id: "n", frame: "f12", note: "Jane's ball sticks" }] },
    c2: { criterionId: "c2", selectedLevel: null },
  },
  feedback: { general: "<p>Solid, Jane.</p>", strengths: "Timing", improvements: "" },
  attachments: [],
  videoLinks: [],
  metadata: {},
  latePolicy: { policyId: "none" },
} as unknown as GradingData;

const input = (switches: Partial<PromptInput["switches"]> = {}): PromptInput => ({
  rubric,
  record,
  score: { finalScore: 17, rawScore: 17, penaltyPercentage: 0, appliedPolicy: null, total: 40 },
  programType: "Degree",
  switches: { general: true, strengths: true, improvements: true, ...switches },
});

describe("the AI feedback data", () => {
  it("carries scrubbed comments, adjusted points with one decimal and frame notes", () => {
    const data = buildFeedbackData(input()) as { gradeData: { criteria: Record<string, unknown>[]; passed: boolean; overallPercentage: number }; assignment: Record<string, unknown> };
    const [timing, polish] = data.gradeData.criteria;
    expect(timing).toMatchObject({ earnedPoints: "17.0", percentage: 85, level: "Good", levelMeaning: "Meets it", levelDescriptor: "Even arcs", graderComments: "Lovely arcs. Ask the instructor about.", frameNotes: ["Frame 12: the student's ball sticks"] });
    expect(polish).toMatchObject({ earnedPoints: "", percentage: 0, level: "" });
    expect(data.assignment).toEqual({ title: "A1 - Bouncing Ball", description: "Squash and stretch", totalPoints: 40, passingThreshold: 0 });
    expect(data.gradeData.overallPercentage).toBe(43);
    expect(data.gradeData.passed).toBe(true);
  });

  it("tells the total and percentage the page grades against when the rubric's own total differs", () => {
    const hundred = { ...rubric, assignmentInfo: { ...rubric.assignmentInfo, totalPoints: 100 } } as Rubric;
    const data = buildFeedbackData({ ...input(), rubric: hundred }) as { gradeData: { overallPercentage: number }; assignment: { totalPoints: number } };
    expect(data.assignment.totalPoints).toBe(40);
    expect(data.gradeData.overallPercentage).toBe(43);
  });

  // Counted by what the AI is given: a comment that is only a picture or only the student's e-mail reaches it empty.
  it.each([
    ["<p>Good arcs</p>", [], 1],
    ['<p><img src="data:image/png;base64,AA=="></p>', [], 0],
    ["<p>jdoe@college.example</p>", [], 0],
    ["", [{ id: "n", frame: "3", note: "Pop" }], 1],
    ["<p></p>", [], 0],
  ])("a criterion commented %j with frame notes %j counts %d among the criteria with comments", (customComments, frameNotes, count) => {
    const commented = { ...record, rubricGrading: { c1: { criterionId: "c1", selectedLevel: "good", customComments, frameNotes } } } as unknown as GradingData;
    const data = buildFeedbackData({ ...input(), record: commented }) as { metadata: { criteriaWithComments: number } };
    expect(data.metadata.criteriaWithComments).toBe(count);
  });

  it("needs a rubric with criteria", () => {
    expect(buildFeedbackData({ ...input(), rubric: null })).toBeNull();
    expect(buildFeedbackPrompt({ ...input(), rubric: { ...rubric, criteria: [] } })).toEqual({ message: NO_RUBRIC });
  });
});

describe("the AI feedback prompt", () => {
  it("with only Key strengths asks for one section, one card, one bold title", () => {
    const result = buildFeedbackPrompt(input({ general: false, improvements: false }));
    if (!("prompt" in result)) throw new Error(result.message);
    const prompt = result.prompt;
    expect(prompt.startsWith("NEW SUBMISSION — START FRESH.")).toBe(true);
    expect(prompt).toContain("turn that criterion-by-criterion grading into one overall feedback section: Key Strengths.");
    expect(prompt).toContain("WRITE EXACTLY THIS ONE SECTION (and no others):\n\nKey Strengths\n2–4 sentences on what was done well");
    expect(prompt).toContain("- Lay it out as one card: Key Strengths.");
    expect(prompt).toContain("so the section must be readable");
    expect(prompt).toContain("in bold (**Key Strengths**)");
    expect(prompt).toContain('"graderOverallNotes": {\n    "keyStrengths": "Timing"\n  }');
  });

  it("with all three names three sections and keeps no name, id or e-mail", () => {
    const result = buildFeedbackPrompt(input());
    if (!("prompt" in result)) throw new Error(result.message);
    expect(result.prompt).toContain("into 3 overall feedback sections: Overall Feedback, Key Strengths, Areas for Improvement.");
    expect(result.prompt).toContain("WRITE EXACTLY THESE THREE SECTIONS");
    expect(result.prompt).toContain("Lay it out as 3 cards, in this order: Overall Feedback");
    expect(result.prompt).toContain("\n\nAreas for Improvement\n3–5 sentences");
    for (const detail of ["Jane", "Doe", "4821", "jdoe", "Sam", "Lee"]) expect(result.prompt).not.toContain(detail);
    expect(result.prompt.endsWith("not supported by it.")).toBe(true);
  });

  it("with every section off makes no prompt", () => {
    expect(buildFeedbackPrompt(input({ general: false, strengths: false, improvements: false }))).toEqual({ message: NO_SECTION });
  });

  it("never fills a placeholder written inside the grading data", () => {
    const typed = { ...record, feedback: { general: "{TITLES} and {DATA}" } } as unknown as GradingData;
    const result = buildFeedbackPrompt({ ...input({ strengths: false, improvements: false }), record: typed });
    if (!("prompt" in result)) throw new Error(result.message);
    expect(result.prompt).toContain('"overallFeedback": "{TITLES} and {DATA}"');
  });
});
