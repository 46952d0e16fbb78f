import { describe, expect, it } from "vitest";

import type { ClassList } from "../model/class-list/classListTypes";
import type { Gradebook } from "../model/gradebook/gradebookTypes";
import type { GradingPolicy } from "../policies/gradingTypes";
import { policyChoices, sessionProgramType } from "./programPolicy";

const classList = (programType?: string) => ({ students: [], gradingProgress: [], courseMetadata: { programType } }) as ClassList;
const gradeBook = (programType?: string) => ({ projects: [], students: [], grades: {}, metadata: { programType } }) as Gradebook;

describe("sessionProgramType", () => {
  it.each<[string, ClassList | null, Gradebook | null, string | null, string]>([
    ["the class list first", classList("diploma"), gradeBook("Degree"), "Certificate", "Diploma"],
    ["then the grade book", classList(""), gradeBook("advanced"), "Certificate", "Advanced Diploma"],
    ["then the remembered one", null, gradeBook(), "grad", "Graduate Certificate"],
    ["an unknown type as it is", classList("Bootcamp"), null, null, "Bootcamp"],
    ["nothing", null, null, null, ""],
    ["a blank remembered one", null, null, "  ", ""],
  ])("%s", (_, list, book, remembered, type) => {
    expect(sessionProgramType(list, book, remembered)).toBe(type);
  });
});

function policy(id: string, fields: Partial<GradingPolicy>): GradingPolicy {
  return { id, name: id, description: "", sourceUrl: "", isHistoric: false, effectiveFrom: "", associatedProgramTypes: [], programTypes: [], isActive: true, gradeScale: [], ...fields };
}

describe("policyChoices", () => {
  const policies = [
    policy("diploma", { associatedProgramTypes: ["Diploma"] }),
    policy("retired", { associatedProgramTypes: ["Degree"], isActive: false }),
    policy("degree", { associatedProgramTypes: ["degree"] }),
    policy("older", { programTypes: ["Degree"] }),
    policy("mixed", { associatedProgramTypes: ["Diploma"], programTypes: ["Degree"] }),
  ];

  it.each([
    ["", ["diploma", "degree", "older", "mixed"]],
    ["Degree", ["degree", "older", "diploma", "mixed"]],
    ["Diploma", ["diploma", "mixed", "degree", "older"]],
  ])("for %j: %j", (type, ids) => {
    expect(policyChoices(policies, type).map((entry) => entry.id)).toEqual(ids);
  });
});
