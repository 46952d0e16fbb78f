import { describe, expect, it } from "vitest";

import type { ClassList } from "../model/class-list/classListTypes";
import { gradingProgressSummary } from "./gradingProgress";
import { sidebarBadges, type SidebarInputs } from "./sidebarStatus";
import { HOME_TOOL, TOOL_GROUPS, TOOLS, findTool, isValidTab } from "./toolRegistry";

describe("the registry", () => {
  it("lists the thirteen pages in sidebar order, each in a known group", () => {
    expect(TOOLS.map((tool) => tool.id)).toEqual([
      "assignment-library",
      "rubric-library",
      "assignment-prompt-generator",
      "ai-prompt-generator",
      "rubric-creator",
      "lesson-planner",
      "class-manager",
      "grading-tool",
      "gradebook",
      "calculators",
      "policy-manager",
      "logo-settings",
      "help",
    ]);
    expect(TOOL_GROUPS.map((group) => `${group.id}:${group.label}`)).toEqual(["libraries:Libraries", "prepare:Prepare", "grade:Grade", "settings:Settings"]);
    const groupIds = TOOL_GROUPS.map((group) => group.id);
    expect(TOOLS.every((tool) => groupIds.includes(tool.group))).toBe(true);
    expect(TOOLS.filter((tool) => tool.tone === undefined).map((tool) => tool.id)).toEqual([
      "lesson-planner",
      "grading-tool",
      "calculators",
      "logo-settings",
      "help",
    ]);
  });

  it.each([
    ["home", HOME_TOOL.name, true],
    ["rubric-creator", "Rubric Builder", true],
    ["help", "Help", true],
    ["excel-import-test", undefined, true],
    ["settings", undefined, false],
    ["", undefined, false],
    [null, undefined, false],
  ])("%j: findTool gives %j, isValidTab %j", (id, name, valid) => {
    expect(findTool(id)?.name).toBe(name);
    if (id === "home") expect([findTool(id)?.group, findTool(id)?.tone]).toEqual([undefined, undefined]);
    expect(isValidTab(id)).toBe(valid);
  });
});

const students = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `s${i}` }));
const progress = (...statuses: string[]) => statuses.map((status) => ({ status }));

function classList(n: number, statuses?: string[]): ClassList {
  return { students: students(n), gradingProgress: statuses === undefined ? undefined : progress(...statuses) } as unknown as ClassList;
}

describe("gradingProgressSummary", () => {
  it.each([
    [
      "12 final and 3 draft of 30",
      classList(30, [...Array<string>(12).fill("completed_final"), ...Array<string>(3).fill("completed_draft"), ...Array<string>(15).fill("pending")]),
      { completed: 15, total: 30, percentage: 50 },
    ],
    ["no students", classList(0, []), { completed: 0, total: 0, percentage: 0 }],
    ["no progress list", classList(4), { completed: 0, total: 4, percentage: 0 }],
    ["one of three", classList(3, ["completed_final", "not_started", "pending"]), { completed: 1, total: 3, percentage: 33 }],
    ["two of three", classList(3, ["completed_final", "completed_draft", "pending"]), { completed: 2, total: 3, percentage: 67 }],
    ["no class list", null, { completed: 0, total: 0, percentage: 0 }],
    [
      "23 of 40 rounds its half up",
      classList(40, [...Array<string>(23).fill("completed_draft"), ...Array<string>(17).fill("pending")]),
      { completed: 23, total: 40, percentage: 58 },
    ],
  ])("%s", (_, list, summary) => {
    expect(gradingProgressSummary(list)).toEqual(summary);
  });
});

const quiet: SidebarInputs = {
  rubricTitle: "",
  activeAssignment: null,
  assignmentCount: 0,
  libraryRubricCount: 0,
  classList: null,
  gradingSession: { active: false },
  hasActivePolicy: false,
  hasLogo: true,
};

describe("sidebarBadges", () => {
  it("shows nothing for an empty session with a logo", () => {
    expect(sidebarBadges(quiet)).toEqual({});
  });

  it.each<[string, Partial<SidebarInputs>, Record<string, { text: string; tone: string }>]>([
    ["a titled rubric", { rubricTitle: "Essay" }, { "ai-prompt-generator": { text: "Ready", tone: "good" }, "rubric-creator": { text: "Ready", tone: "good" } }],
    ["a blank title", { rubricTitle: "  " }, {}],
    ["the active assignment over the count", { activeAssignment: { letter: "B", number: 2 }, assignmentCount: 10 }, { "assignment-library": { text: "B2", tone: "active" } }],
    ["assignments without an active one", { assignmentCount: 10 }, { "assignment-library": { text: "10", tone: "neutral" } }],
    ["library rubrics", { libraryRubricCount: 3 }, { "rubric-library": { text: "3", tone: "neutral" } }],
    ["a class of 30", { classList: classList(30, []) }, { "class-manager": { text: "30", tone: "neutral" }, gradebook: { text: "30", tone: "neutral" } }],
    ["a class without students", { classList: classList(0, []) }, {}],
    ["grading half done", { classList: classList(2, ["completed_final", "pending"]), gradingSession: { active: true } }, {
      "class-manager": { text: "2", tone: "neutral" },
      gradebook: { text: "2", tone: "neutral" },
      "grading-tool": { text: "50%", tone: "active" },
    }],
    ["grading all done", { classList: classList(1, ["completed_final"]), gradingSession: { active: true } }, {
      "class-manager": { text: "1", tone: "neutral" },
      gradebook: { text: "1", tone: "neutral" },
      "grading-tool": { text: "100%", tone: "good" },
    }],
    ["an active policy, no program type", { hasActivePolicy: true }, { "policy-manager": { text: "Degree", tone: "muted" } }],
    [
      "an active policy and a diploma class",
      { hasActivePolicy: true, classList: { ...classList(0, []), courseMetadata: { programType: "diploma" } } },
      { "policy-manager": { text: "Diploma", tone: "muted" } },
    ],
    ["no logo", { hasLogo: false }, { "logo-settings": { text: "None", tone: "muted" } }],
  ])("%s", (_, inputs, badges) => {
    expect(sidebarBadges({ ...quiet, ...inputs })).toEqual(badges);
  });
});
