import { describe, expect, it, vi } from "vitest";

import { BUILT_IN_GRADING_POLICIES, SEED_GRADING_POLICY } from "./gradingScales";
import { GradingPolicyService, bootstrapPolicies } from "./gradingPolicyService";
import { memorySettings, storedJson, type MemorySettings } from "./gradingTestSupport";
import { PROGRAM_TYPES, type GradingPolicy } from "./gradingTypes";

const DIPLOMA_ID = "brindlewood-current-diploma";
const DEGREE_ID = "brindlewood-current-degree";

function policy(fields: Partial<GradingPolicy> & { id: string }): GradingPolicy {
  return {
    name: fields.id,
    description: "",
    sourceUrl: "",
    isHistoric: false,
    effectiveFrom: "",
    associatedProgramTypes: [],
    programTypes: [],
    isActive: true,
    gradeScale: [],
    ...fields,
  };
}

function scale(...rows: [string, number, number, number][]) {
  return rows.map(([alphaGrade, gradePoint, lowPercent, highPercent]) => ({ alphaGrade, gradePoint, lowPercent, highPercent, description: "" }));
}

function start(initial: Record<string, unknown> = {}): { settings: MemorySettings; service: GradingPolicyService } {
  const texts = Object.fromEntries(Object.entries(initial).map(([key, value]) => [key, typeof value === "string" ? value : JSON.stringify(value)]));
  const settings = memorySettings(texts);
  return { settings, service: new GradingPolicyService(settings) };
}

function storedIds(settings: MemorySettings): string[] {
  return (storedJson(settings, "gradingPolicies") as GradingPolicy[]).map((stored) => stored.id);
}

describe("a first start with an empty store", () => {
  it("stores the two built-ins as defaults, then the inactive seed, and leaves the program defaults empty", () => {
    const { settings, service } = start();
    const stored = storedJson(settings, "gradingPolicies") as GradingPolicy[];
    expect(stored.map((entry) => [entry.id, entry.isDefault, entry.isActive])).toEqual([
      [DIPLOMA_ID, true, true],
      [DEGREE_ID, true, true],
      ["standard-2024", true, false],
    ]);
    expect(storedJson(settings, "programPolicyDefaults")).toEqual({});
    expect(service.getProgramPolicyDefaults()).toEqual({});
  });

  it("resolves each program type to its built-in, or to nothing with the diploma fallback", () => {
    const { service } = start();
    expect(PROGRAM_TYPES.map((type) => service.resolvePolicyForProgram(type)?.id ?? null)).toEqual([
      DIPLOMA_ID,
      DIPLOMA_ID,
      DIPLOMA_ID,
      DEGREE_ID,
      DEGREE_ID,
      null,
      null,
    ]);
    expect(service.letterGradeForPercent({ programType: "Apprenticeship", percent: 55 }).letter).toBe("D");
    expect(service.letterGradeForPercent({ programType: "Other", percent: 54 }).letter).toBe("F");
    expect(service.letterGradeForPercent({ programType: "Degree", percent: 57 }).letter).toBe("F");
    expect(service.letterGradeForPercent({ programType: "Diploma", percent: 57 }).letter).toBe("D");
  });
});

describe("the grade lookup of a program type", () => {
  it.each([
    ["89.5 rounds to 90", "Degree", 89.5, "A+"],
    ["105 is clamped", "Diploma", 105, "A+"],
    ["-3 is clamped", "Diploma", -3, "F"],
    ["not a number", "Degree", "88", "F"],
    ["a short form finds the synced scale", "grad", 60, "C"],
    ["the display label finds the synced scale", "Degree Programs", 75, "B+"],
    ["no type uses the diploma fallback", null, 56, "D"],
  ])("%s", (_case, programType, percent, letter) => {
    const { service } = start();
    expect(service.letterGradeForPercent({ programType, percent }).letter).toBe(letter);
  });

  it("uses the degree fallback for Graduate Certificate and the diploma one for Apprenticeship when no policy serves them", () => {
    const { service } = start();
    const degree = service.getStoredPolicies().find((entry) => entry.id === DEGREE_ID);
    service.savePolicies(service.getStoredPolicies().map((entry) => (entry.id === DEGREE_ID ? { ...entry, isActive: false } : entry)));
    expect(degree).toBeDefined();
    expect(service.resolvePolicyForProgram("Graduate Certificate")).toBeNull();
    expect(service.letterGradeForPercent({ programType: "Graduate Certificate", percent: 59 })).toEqual({ letter: "F", gpa: 0, rangeLow: 0, rangeHigh: 59 });
    expect(service.letterGradeForPercent({ programType: "Graduate Certificate", percent: 60 }).letter).toBe("C");
    expect(service.letterGradeForPercent({ programType: "Apprenticeship", percent: 55 }).letter).toBe("D");
  });

  it("takes the first row in descending order whose low is reached when a synced scale has a gap", () => {
    const { service } = start();
    const gapped = policy({ id: "gapped", associatedProgramTypes: ["Other"], gradeScale: scale(["F", 0, 0, 79], ["A", 4, 90, 100], ["B", 3, 80, 85]) });
    service.savePolicy(gapped);
    expect(service.letterScaleFor("Other").map((row) => row.letter)).toEqual(["A", "B", "F"]);
    expect(service.letterGradeForPercent({ programType: "Other", percent: 87 })).toEqual({ letter: "B", gpa: 3, rangeLow: 80, rangeHigh: 85 });
  });

  it("follows the program default, and an emptied scale falls back again", () => {
    const { service } = start();
    service.savePolicy(policy({ id: "strict", associatedProgramTypes: ["Diploma"], gradeScale: scale(["P", 1, 50, 100], ["F", 0, 0, 49]) }));
    expect(service.letterGradeForPercent({ programType: "Diploma", percent: 50 }).letter).toBe("F");
    expect(service.setProgramTypeDefault("Diploma", "strict")).toEqual({ Diploma: "strict" });
    expect(service.getLastViewedPolicyId()).toBe("strict");
    expect(service.letterGradeForPercent({ programType: "Diploma", percent: 50 }).letter).toBe("P");
    service.savePolicy(policy({ id: "strict", associatedProgramTypes: ["Diploma"], gradeScale: scale(["", 1, 50, 100]) }));
    expect(service.letterGradeForPercent({ programType: "Diploma", percent: 50 }).letter).toBe("F");
    expect(service.letterScaleFor("Diploma").map((row) => row.letter)).toEqual(["A+", "A", "B+", "B", "C+", "C", "D", "F"]);
  });

  it("answers copies of the scale rows", () => {
    const { service } = start();
    const rows = service.letterScaleFor("Degree");
    rows[0]!.letter = "Z";
    expect(service.letterScaleFor("Degree")[0]?.letter).toBe("A+");
  });
});

describe("calculateGradeLocal", () => {
  it.each([
    ["a row of the given policy", 85, DEGREE_ID, "degree", { letter: "A", gpaPoints: 3.75, policy: { id: DEGREE_ID, name: "Default Grading System – Current (Degree)" } }],
    ["89.5 falls between the built-in rows", 89.5, DIPLOMA_ID, "degree", { letter: "A+", gpaPoints: 4, policy: { id: "computeGrade-fallback", name: "Brindlewood Degree Scale" } }],
    ["105 is above every row", 105, DEGREE_ID, "degree", { letter: "A+", gpaPoints: 4, policy: { id: "computeGrade-fallback", name: "Brindlewood Degree Scale" } }],
    ["the policy found by program type", 57, null, "diploma", { letter: "D", gpaPoints: 1, policy: { id: DIPLOMA_ID, name: "Default Grading System – Current (Diploma/Certificate)" } }],
    ["an unknown id uses the fallback scale", 57, "missing", "diploma", { letter: "D", policy: { id: "computeGrade-fallback", name: "Brindlewood Diploma Scale" } }],
    ["a type no policy serves", 55, null, "apprenticeship", { letter: "D", policy: { id: "computeGrade-fallback", name: "Brindlewood Apprenticeship Scale" } }],
    ["an unknown type is used as given", 59, null, "Culinary", { letter: "D", policy: { id: "computeGrade-fallback", name: "Brindlewood Culinary Scale" } }],
    ["a failing grade", 10, DEGREE_ID, "degree", { letter: "F", gpaPoints: 0, passingGrade: false }],
  ])("%s", (_case, percentage, policyId, programType, expected) => {
    const { service } = start();
    const result = service.calculateGradeLocal(percentage, policyId, programType);
    expect(result.success).toBe(true);
    expect(result.data).toMatchObject({ ...expected, letterGrade: expected.letter, percentage });
    expect(result.data.passingGrade).toBe(result.data.gpaPoints > 0);
  });

  it("looks a percentage in a gap up again in the chosen policy, not in the program's scale", () => {
    const { service } = start();
    service.savePolicy(policy({ id: "gaps", associatedProgramTypes: ["Degree"], gradeScale: scale(["A", 4, 90, 100], ["C", 2, 70, 79], ["F", 0, 0, 59]) }));
    const result = service.calculateGradeLocal(85, "gaps", "Degree");
    expect(result.data).toMatchObject({ letter: "C", gpaPoints: 2, policy: { id: "computeGrade-fallback", name: "Brindlewood Degree Scale" } });
    // The degree built-in serves Degree's synced scale, which would have said A.
    expect(service.letterGradeForPercent({ programType: "Degree", percent: 85 }).letter).toBe("A");
  });

  it("answers from the fallback scale with an error note when the calculation fails inside", () => {
    const { service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(service, "getStoredPolicies").mockImplementation(() => {
      throw new Error("broken");
    });
    const result = service.calculateGradeLocal(72, null, "Diploma");
    expect(result).toEqual({
      success: true,
      data: { letterGrade: "B", letter: "B", gpaPoints: 3, passingGrade: true, percentage: 72, error: "Calculation used fallback" },
    });
    expect(error).toHaveBeenCalledWith("Local grade calculation failed:", expect.any(Error));
  });

  it("calculateGrade normalises the program type and accepts a custom program id", async () => {
    const { service } = start();
    const result = await service.calculateGrade(62, null, "grad", "program-7");
    expect(result.data).toMatchObject({ letter: "C", policy: { id: DEGREE_ID } });
    expect((await service.calculateGrade(62)).data.policy?.id).toBe(DEGREE_ID);
  });
});

describe("the Policy Manager's operations", () => {
  it("filters the stored policies by exact program type and by activity", async () => {
    const { service } = start();
    expect((await service.getPolicies()).data.map((entry) => entry.id)).toEqual([DIPLOMA_ID, DEGREE_ID, "standard-2024"]);
    expect((await service.getPolicies({ programType: "Degree" })).data.map((entry) => entry.id)).toEqual([DEGREE_ID, "standard-2024"]);
    expect((await service.getPolicies({ programType: "degree" })).data).toEqual([]);
    expect((await service.getPolicies({ isActive: false })).data.map((entry) => entry.id)).toEqual(["standard-2024"]);
    expect((await service.getPolicies({ programType: "Degree", isActive: true })).data.map((entry) => entry.id)).toEqual([DEGREE_ID]);
  });

  it("creates a policy with a fresh custom id, even twice in one millisecond", async () => {
    const { settings, service } = start();
    vi.spyOn(Date, "now").mockReturnValue(1700000000000);
    const first = await service.createPolicy({ name: "Mine", associatedProgramTypes: ["Other"], isDefault: true });
    const second = await service.createPolicy({ name: "Also mine", associatedProgramTypes: ["Other"] });
    expect(first).toMatchObject({ success: true, data: { id: "custom_1700000000000", isDefault: false, programTypes: ["Other"], isActive: true } });
    expect(second.data.id).toBe("custom_1700000000001");
    expect(storedIds(settings)).toEqual([DIPLOMA_ID, DEGREE_ID, "standard-2024", "custom_1700000000000", "custom_1700000000001"]);
  });

  it("updates a stored policy in place and keeps its id", async () => {
    const { settings, service } = start();
    const result = await service.updatePolicy("standard-2024", { name: "Renamed", isActive: true, id: "other-id" });
    expect(result).toMatchObject({ success: true, data: { id: "standard-2024", name: "Renamed", isActive: true } });
    expect(storedIds(settings)).toEqual([DIPLOMA_ID, DEGREE_ID, "standard-2024"]);
    expect((storedJson(settings, "gradingPolicies") as GradingPolicy[])[2]?.gradeScale).toHaveLength(8);
  });

  it("deletes a stored policy and leaves the program defaults as they are", async () => {
    const { settings, service } = start();
    service.setProgramTypeDefault("Degree", DEGREE_ID);
    expect(await service.deletePolicy(DEGREE_ID)).toEqual({ data: { message: "Policy deleted" }, success: true });
    expect(storedIds(settings)).toEqual([DIPLOMA_ID, "standard-2024"]);
    expect(service.getProgramPolicyDefaults()).toEqual({ Degree: DEGREE_ID });
    expect(service.resolvePolicyForProgram("Degree")).toBeNull();
  });

  it.each([
    ["update", (service: GradingPolicyService) => service.updatePolicy("nope", { name: "x" })],
    ["delete", (service: GradingPolicyService) => service.deletePolicy("nope")],
  ])("refuses to %s an unknown policy and stores nothing", async (_case, change) => {
    const { settings, service } = start();
    const writes = settings.writes.length;
    expect(await change(service)).toEqual({ data: null, success: false, error: "Policy not found" });
    expect(settings.writes.length).toBe(writes);
  });

  it.each([
    ["a complete policy", { name: "P", associatedProgramTypes: ["Degree"], gradeScale: scale(["A", 4, 80, 100], ["F", 0, 0, 79]) }, []],
    ["the built-in diploma policy", BUILT_IN_GRADING_POLICIES[0], []],
    ["nothing", {}, ["Policy name is required", "At least one program type is required", "Grade scale is required"]],
    ["a blank name and no types", { name: "  ", associatedProgramTypes: [], gradeScale: scale(["A", 4, 0, 100]) }, ["Policy name is required", "At least one program type is required"]],
    ["overlapping rows", { name: "P", associatedProgramTypes: ["Degree"], gradeScale: scale(["A", 4, 80, 100], ["B", 3, 70, 80], ["C", 2, 60, 70]) }, ["Grade scale ranges overlap or have gaps"]],
    ["a gap of whole percentages", { name: "P", associatedProgramTypes: ["Degree"], gradeScale: scale(["A", 4, 90, 100], ["F", 0, 0, 79]) }, ["Grade scale ranges overlap or have gaps"]],
    ["decimal bounds that meet", { name: "P", associatedProgramTypes: ["Degree"], gradeScale: scale(["A", 4, 89.5, 100], ["F", 0, 0, 89.49]) }, []],
  ])("validatePolicy: %s", async (_case, candidate, errors) => {
    const { service } = start();
    expect(await service.validatePolicy(candidate ?? {})).toEqual({ isValid: errors.length === 0, errors });
  });

  it("finds the policy for a program: the active default first, then the first active one serving it", async () => {
    const { service } = start();
    service.savePolicy(policy({ id: "second-degree", associatedProgramTypes: ["degree"], gradeScale: scale(["A", 4, 0, 100]) }));
    expect((await service.getPolicyForProgram("Degree")).data?.id).toBe(DEGREE_ID);
    service.setProgramTypeDefault("Degree", "second-degree");
    expect((await service.getPolicyForProgram("degree")).data?.id).toBe("second-degree");
    service.setProgramTypeDefault("Degree", "standard-2024");
    expect((await service.getPolicyForProgram("Degree")).data?.id).toBe(DEGREE_ID);
    expect(await service.getPolicyForProgram("Apprenticeship")).toEqual({ data: null, success: false });
    expect(await service.getPolicyForProgram("")).toEqual({ data: null, success: false });
    service.savePolicy(policy({ id: "culinary", associatedProgramTypes: ["Pastry"] }));
    service.setProgramTypeDefault("Culinary", "culinary");
    expect((await service.getPolicyForProgram("Culinary")).data?.id).toBe("culinary");
  });

  it("lists the seven program types with their labels", () => {
    const { service } = start();
    expect(service.getSupportedProgramTypes()).toEqual([
      { value: "Certificate", label: "Certificate Programs" },
      { value: "Diploma", label: "Diploma Programs" },
      { value: "Advanced Diploma", label: "Advanced Diploma" },
      { value: "Degree", label: "Degree Programs" },
      { value: "Graduate Certificate", label: "Graduate Certificate" },
      { value: "Apprenticeship", label: "Apprenticeship" },
      { value: "Other", label: "Other" },
    ]);
  });

  it("keeps the plain selections", () => {
    const { settings, service } = start();
    expect(service.getCurrentProgramTypeSelection()).toBeNull();
    service.setCurrentProgramTypeSelection("Diploma");
    service.setLastViewedPolicyId("p1");
    expect(settings.values.get("currentProgramTypeSelection")).toBe("Diploma");
    expect(service.getCurrentProgramTypeSelection()).toBe("Diploma");
    expect(service.getLastViewedPolicyId()).toBe("p1");
    expect(service.getDefaultPolicyForProgramType("Diploma")).toBeNull();
  });
});

describe("the start-up merge of stored policies", () => {
  it("fills empty program defaults from the active stored policies", () => {
    const { settings } = start({
      gradingPolicies: [policy({ id: "mine", associatedProgramTypes: ["Diploma", "Other"] }), policy({ id: "off", associatedProgramTypes: ["Degree"], isActive: false })],
    });
    expect(storedJson(settings, "programPolicyDefaults")).toEqual({ Diploma: "mine", Other: "mine" });
  });

  it("keeps stored program defaults as they are", () => {
    const { settings } = start({ programPolicyDefaults: { Degree: "x" }, gradingPolicies: [policy({ id: "mine", associatedProgramTypes: ["Diploma"] })] });
    expect(storedJson(settings, "programPolicyDefaults")).toEqual({ Degree: "x" });
  });

  it("overlays stored built-ins on the table, restores empty ones, drops the retired one and keeps the rest in order", () => {
    const ownScale = scale(["P", 1, 50, 100], ["F", 0, 0, 49]);
    const { settings } = start({
      gradingPolicies: [
        policy({ id: "first-custom", associatedProgramTypes: ["Other"] }),
        { id: DEGREE_ID, name: "My degree", gradeScale: ownScale, associatedProgramTypes: ["Degree"], isDefault: false, isActive: false, note: "mine" },
        { id: DIPLOMA_ID, gradeScale: [], associatedProgramTypes: ["Diploma"], isActive: false },
        { id: "brindlewood-historic-standard", name: "Old" },
        policy({ id: "second-custom" }),
      ],
    });
    const stored = storedJson(settings, "gradingPolicies") as (GradingPolicy & { note?: string })[];
    expect(stored.map((entry) => entry.id)).toEqual([DIPLOMA_ID, DEGREE_ID, "first-custom", "second-custom"]);
    expect(stored[0]).toEqual({ ...BUILT_IN_GRADING_POLICIES[0], isDefault: true, isActive: true });
    expect(stored[1]).toMatchObject({
      name: "My degree",
      description: "",
      gradeScale: ownScale,
      associatedProgramTypes: ["Degree"],
      programTypes: ["Degree"],
      isDefault: false,
      isActive: false,
      note: "mine",
    });
  });

  it("starts from the seed policy when the stored list cannot be read, and says so", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const { settings } = start({ gradingPolicies: "{not json" });
    expect(storedIds(settings)).toEqual([DIPLOMA_ID, DEGREE_ID, SEED_GRADING_POLICY.id]);
    expect(error).toHaveBeenCalledWith("Failed to read policies from storage", expect.anything());
  });
});

describe("storage trouble", () => {
  it("answers the cached policies when the stored list becomes unreadable", () => {
    const { settings, service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    settings.values.set("gradingPolicies", "[broken");
    expect(service.getStoredPolicies().map((entry) => entry.id)).toEqual([DIPLOMA_ID, DEGREE_ID, "standard-2024"]);
    expect(error).toHaveBeenCalledWith("Failed to read stored grading policies", expect.anything());
    settings.values.delete("gradingPolicies");
    expect(service.getStoredPolicies()).toHaveLength(3);
  });

  it("keeps the cache and scales changed when a write fails, and only logs it", () => {
    const { settings, service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(settings, "setItem").mockImplementation(() => {
      throw new Error("disk full");
    });
    service.savePolicies([policy({ id: "only", associatedProgramTypes: ["Diploma"], gradeScale: scale(["P", 1, 0, 100]) })]);
    expect(error).toHaveBeenCalledWith("Failed to persist grading policies", expect.any(Error));
    expect([...service.localPolicies.keys()]).toEqual(["only"]);
    expect(service.letterGradeForPercent({ programType: "Diploma", percent: 10 }).letter).toBe("P");
    // The settings still hold the old list, which is what the next read answers.
    expect(service.getStoredPolicies()).toHaveLength(3);
    expect(() => service.setProgramTypeDefault("Diploma", "only")).not.toThrow();
    expect(error).toHaveBeenCalledWith("Failed to persist program policy defaults", expect.any(Error));
    expect(error).toHaveBeenCalledWith("Failed to persist last viewed policy", expect.any(Error));
  });

  it.each([
    ["program defaults that are not JSON", "programPolicyDefaults", "{", "Failed to read program policy defaults"],
    ["program defaults that are a list", "programPolicyDefaults", "[1]", "Failed to read program policy defaults"],
  ])("reads %s as {}", (_case, key, text, message) => {
    const { settings, service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    settings.values.set(key, text);
    expect(service.getProgramPolicyDefaults()).toEqual({});
    expect(error).toHaveBeenCalledWith(message, expect.anything());
  });

  it("answers null for plain values the store refuses to read", () => {
    const { settings, service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(settings, "getItem").mockImplementation(() => {
      throw new Error("refused");
    });
    expect(service.getCurrentProgramTypeSelection()).toBeNull();
    expect(service.getLastViewedPolicyId()).toBeNull();
    expect(error).toHaveBeenCalledWith("Failed to read current program type", expect.any(Error));
    expect(error).toHaveBeenCalledWith("Failed to read last viewed policy", expect.any(Error));
  });

  it("does not sync the scales inside a sync", () => {
    const settings = memorySettings();
    let service: GradingPolicyService | null = null;
    let nested = 0;
    const getItem = (key: string): string | null => settings.values.get(key) ?? null;
    settings.getItem = (key) => {
      if (service !== null && key === "programPolicyDefaults" && nested < 50) {
        nested += 1;
        service.syncGradeScales();
      }
      return getItem(key);
    };
    service = new GradingPolicyService(settings);
    nested = 0;
    service.syncGradeScales();
    // The outer sync reads once; the sync it sets off returns without reading again.
    expect(nested).toBe(1);
    expect(service.letterGradeForPercent({ programType: "Degree", percent: 95 }).letter).toBe("A+");
  });
});

describe("bootstrapPolicies", () => {
  it("gives a renamed built-in its name and description back and keeps its scale", () => {
    const { settings, service } = start();
    const ownScale = scale(["P", 1, 50, 100], ["F", 0, 0, 49]);
    service.savePolicies(service.getStoredPolicies().map((entry) => (entry.id === DEGREE_ID ? { ...entry, name: "Renamed", description: "Mine", gradeScale: ownScale } : entry)));
    const list = bootstrapPolicies(service);
    expect(list.find((entry) => entry.id === DEGREE_ID)).toMatchObject({ name: BUILT_IN_GRADING_POLICIES[1]?.name, description: BUILT_IN_GRADING_POLICIES[1]?.description, gradeScale: ownScale, isDefault: true });
    expect((storedJson(settings, "gradingPolicies") as GradingPolicy[])[1]?.name).toBe(BUILT_IN_GRADING_POLICIES[1]?.name);
  });

  it("appends missing built-ins exactly as the table lists them", () => {
    const { service } = start();
    service.savePolicies([policy({ id: "mine" })]);
    const list = bootstrapPolicies(service);
    expect(list.map((entry) => entry.id)).toEqual(["mine", DIPLOMA_ID, DEGREE_ID]);
    expect(list[1]).toEqual(BUILT_IN_GRADING_POLICIES[0]);
    expect(list[1]).not.toHaveProperty("isDefault");
  });

  it("writes nothing when the list is already up to date", () => {
    const { settings, service } = start();
    const writes = settings.writes.length;
    const list = bootstrapPolicies(service);
    expect(list.map((entry) => entry.id)).toEqual([DIPLOMA_ID, DEGREE_ID, "standard-2024"]);
    expect(settings.writes.length).toBe(writes);
  });

  it("answers [] and logs when it fails", () => {
    const { service } = start();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(service, "getStoredPolicies").mockImplementation(() => {
      throw new Error("broken");
    });
    expect(bootstrapPolicies(service)).toEqual([]);
    expect(error).toHaveBeenCalledWith("Failed to bootstrap Brindlewood grading policies", expect.any(Error));
  });
});
