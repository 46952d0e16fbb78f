// The one service through which every page reads and changes grading
// policies. It keeps everything in the settings store it is given and never
// throws for storage trouble: unreadable values fall back, failed writes only
// reach the console.

import { parseJsonText } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import {
  BUILT_IN_GRADING_POLICIES,
  GPA_SCALES,
  RETIRED_BUILT_IN_POLICY_ID,
  SEED_GRADING_POLICY,
  fallbackScaleFamily,
  lookupLetterGrade,
  normalizeProgramType,
  programTypeLabel,
  scaleKey,
  sortedHighestFirst,
} from "./gradingScales";
import { letterRowsOf, normalizePolicyShape, readPolicyList, readProgramDefaults } from "./gradingPolicyShape";
import {
  PROGRAM_TYPES,
  type GradeCalculation,
  type GradingPolicy,
  type LetterGrade,
  type LetterScaleRow,
  type NewGradingPolicy,
  type PolicyFilters,
  type PolicyServiceResult,
  type PolicyValidation,
  type ProgramPolicyDefaults,
  type ProgramTypeChoice,
} from "./gradingTypes";

/** What the service needs of the settings store. */
export interface SettingsLike {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

const NOT_FOUND = "Policy not found";
const FALLBACK_POLICY_ID = "computeGrade-fallback";

function copyPolicy(policy: GradingPolicy): GradingPolicy {
  return structuredClone(policy);
}

function byId(policies: readonly GradingPolicy[]): Map<string, GradingPolicy> {
  return new Map(policies.map((policy) => [policy.id, policy]));
}

function servesType(policy: GradingPolicy, type: string): boolean {
  return policy.associatedProgramTypes.some((associated) => normalizeProgramType(associated) === type);
}

/** The active program default of the type, else the first active policy serving it, else null. */
function resolveWith(programType: string | null | undefined, policies: readonly GradingPolicy[], defaults: ProgramPolicyDefaults): GradingPolicy | null {
  const type = normalizeProgramType(programType);
  if (type === null) return null;
  const defaultId = Object.hasOwn(defaults, type) ? defaults[type] : undefined;
  const chosen = defaultId === undefined ? undefined : policies.find((policy) => policy.id === defaultId && policy.isActive !== false);
  return chosen ?? policies.find((policy) => policy.isActive !== false && servesType(policy, type)) ?? null;
}

export class GradingPolicyService {
  readonly storageKey = SETTING.gradingPolicies;
  readonly programDefaultsKey = SETTING.programPolicyDefaults;
  readonly currentProgramTypeKey = SETTING.currentProgramTypeSelection;
  readonly lastViewedPolicyKey = SETTING.lastViewedPolicyId;

  /** Policy id to policy; refreshed on every read and write of the list. */
  localPolicies: Map<string, GradingPolicy>;

  private readonly settings: SettingsLike;
  private syncedScales = new Map<string, LetterScaleRow[]>();
  private syncingScales = false;

  constructor(settings: SettingsLike) {
    this.settings = settings;
    this.localPolicies = this.initializeLocalPolicies();
    this.initializeDefaults();
    this.syncGradeScales();
  }

  // ---- storage ----

  private readText(key: string, failure: string): string | null {
    try {
      return this.settings.getItem(key);
    } catch (error) {
      console.error(failure, error);
      return null;
    }
  }

  private writeText(key: string, value: string, failure: string): void {
    try {
      this.settings.setItem(key, value);
    } catch (error) {
      console.error(failure, error);
    }
  }

  initializeLocalPolicies(): Map<string, GradingPolicy> {
    const seed = (): Map<string, GradingPolicy> => byId([copyPolicy(SEED_GRADING_POLICY)]);
    const text = this.readText(this.storageKey, "Failed to read policies from storage");
    if (text === null) return seed();
    const parsed = parseJsonText(text);
    const list = parsed.ok ? readPolicyList(parsed.value) : null;
    if (list === null) {
      console.error("Failed to read policies from storage", parsed.ok ? "not a list" : parsed.error);
      return seed();
    }
    return byId(list);
  }

  getStoredPolicies(): GradingPolicy[] {
    const text = this.readText(this.storageKey, "Failed to read stored grading policies");
    if (text !== null) {
      const parsed = parseJsonText(text);
      const list = parsed.ok ? readPolicyList(parsed.value) : null;
      if (list !== null) {
        this.localPolicies = byId(list);
        return list;
      }
      console.error("Failed to read stored grading policies", parsed.ok ? "not a list" : parsed.error);
    }
    const cached = [...this.localPolicies.values()].map(normalizePolicyShape);
    this.localPolicies = byId(cached);
    return cached;
  }

  savePolicies(policies: readonly GradingPolicy[]): void {
    const normalised = policies.map(normalizePolicyShape);
    this.localPolicies = byId(normalised);
    this.writeText(this.storageKey, JSON.stringify(normalised), "Failed to persist grading policies");
    // From the list in hand: a failed write must not leave the scales on the old list.
    this.rebuildScales(() => normalised, () => this.getProgramPolicyDefaults());
  }

  savePolicy(policy: GradingPolicy): GradingPolicy {
    const normalised = normalizePolicyShape(policy);
    const policies = this.getStoredPolicies();
    const index = policies.findIndex((stored) => stored.id === normalised.id);
    if (index >= 0) policies[index] = normalised;
    else policies.push(normalised);
    this.savePolicies(policies);
    return normalised;
  }

  normalizePolicyShape(policy: unknown): GradingPolicy {
    return normalizePolicyShape(policy);
  }

  normalizeProgramType(type: string | null | undefined): string | null {
    return normalizeProgramType(type);
  }

  // ---- program defaults and plain values ----

  getProgramPolicyDefaults(): ProgramPolicyDefaults {
    const text = this.readText(this.programDefaultsKey, "Failed to read program policy defaults");
    if (text === null) return {};
    const parsed = parseJsonText(text);
    const defaults = parsed.ok ? readProgramDefaults(parsed.value) : null;
    if (defaults === null) {
      console.error("Failed to read program policy defaults", parsed.ok ? "not an object" : parsed.error);
      return {};
    }
    return defaults;
  }

  saveProgramPolicyDefaults(defaults: ProgramPolicyDefaults): void {
    this.writeText(this.programDefaultsKey, JSON.stringify(defaults), "Failed to persist program policy defaults");
    this.rebuildScales(() => this.getStoredPolicies(), () => defaults);
  }

  setProgramTypeDefault(programType: string, policyId: string): ProgramPolicyDefaults {
    const defaults = { ...this.getProgramPolicyDefaults(), [programType]: policyId };
    this.saveProgramPolicyDefaults(defaults);
    this.setLastViewedPolicyId(policyId);
    return defaults;
  }

  getDefaultPolicyForProgramType(programType: string): string | null {
    const defaults = this.getProgramPolicyDefaults();
    return Object.hasOwn(defaults, programType) ? (defaults[programType] ?? null) : null;
  }

  getCurrentProgramTypeSelection(): string | null {
    return this.readText(this.currentProgramTypeKey, "Failed to read current program type");
  }

  setCurrentProgramTypeSelection(programType: string): void {
    this.writeText(this.currentProgramTypeKey, programType, "Failed to persist current program type");
  }

  getLastViewedPolicyId(): string | null {
    return this.readText(this.lastViewedPolicyKey, "Failed to read last viewed policy");
  }

  setLastViewedPolicyId(policyId: string): void {
    this.writeText(this.lastViewedPolicyKey, policyId, "Failed to persist last viewed policy");
  }

  // ---- start-up merge ----

  initializeDefaults(): void {
    if (Object.keys(this.getProgramPolicyDefaults()).length === 0) {
      const stored = this.getStoredPolicies();
      const defaults: ProgramPolicyDefaults = {};
      for (const type of PROGRAM_TYPES) {
        const policy = stored.find((candidate) => candidate.associatedProgramTypes.includes(type) && candidate.isActive !== false);
        if (policy !== undefined) defaults[type] = policy.id;
      }
      this.saveProgramPolicyDefaults(defaults);
    }

    const stored = this.getStoredPolicies();
    const builtInIds = new Set(BUILT_IN_GRADING_POLICIES.map((policy) => policy.id));
    const builtIns = BUILT_IN_GRADING_POLICIES.map((builtIn): GradingPolicy => {
      const own = stored.find((policy) => policy.id === builtIn.id);
      if (own === undefined || own.gradeScale.length === 0 || own.associatedProgramTypes.length === 0) {
        return { ...copyPolicy(builtIn), isDefault: true, isActive: true };
      }
      return {
        ...copyPolicy(builtIn),
        ...own,
        gradeScale: own.gradeScale,
        associatedProgramTypes: own.associatedProgramTypes,
        programTypes: [...own.associatedProgramTypes],
        isDefault: own.isDefault ?? true,
        isActive: own.isActive,
      };
    });
    const others = stored.filter((policy) => !builtInIds.has(policy.id) && policy.id !== RETIRED_BUILT_IN_POLICY_ID);
    this.savePolicies([...builtIns, ...others]);
  }

  // ---- the policy of a program type and its scale ----

  resolvePolicyForProgram(programType: string | null | undefined, policies: readonly GradingPolicy[] = this.getStoredPolicies()): GradingPolicy | null {
    return resolveWith(programType, policies, this.getProgramPolicyDefaults());
  }

  syncGradeScales(): void {
    this.rebuildScales(() => this.getStoredPolicies(), () => this.getProgramPolicyDefaults());
  }

  /** Refuses to run inside itself: the reads it makes may come back here through the store. */
  private rebuildScales(readPolicies: () => readonly GradingPolicy[], readDefaults: () => ProgramPolicyDefaults): void {
    if (this.syncingScales) return;
    this.syncingScales = true;
    try {
      const policies = readPolicies();
      const defaults = readDefaults();
      const scales = new Map<string, LetterScaleRow[]>();
      for (const type of PROGRAM_TYPES) {
        const policy = resolveWith(type, policies, defaults);
        const rows = sortedHighestFirst(letterRowsOf(policy?.gradeScale ?? []));
        if (rows.length > 0) scales.set(scaleKey(type), rows);
      }
      this.syncedScales = scales;
    } finally {
      this.syncingScales = false;
    }
  }

  /** The rows the grade lookup uses for a program type: its synced scale, else the fallback family's. */
  letterScaleFor(programType: string | null | undefined): LetterScaleRow[] {
    const synced = this.syncedScales.get(scaleKey(programType));
    const rows = synced ?? GPA_SCALES[fallbackScaleFamily(programType)];
    return rows.map((row) => ({ ...row }));
  }

  letterGradeForPercent({ programType, percent }: { programType?: string | null | undefined; percent: unknown }): LetterGrade {
    return lookupLetterGrade(this.letterScaleFor(programType), percent);
  }

  // ---- grades ----

  calculateGradeLocal(percentage: number, policyId: string | null = null, programType: string = "degree"): PolicyServiceResult<GradeCalculation> {
    try {
      const type = normalizeProgramType(programType) ?? normalizeProgramType("degree") ?? "Degree";
      const policy =
        policyId !== null && policyId !== ""
          ? this.localPolicies.get(policyId)
          : this.getStoredPolicies().find((candidate) => candidate.isActive && servesType(candidate, type));
      const rows = policy?.gradeScale ?? [];
      const row = rows.find((entry) => entry.lowPercent <= percentage && percentage <= entry.highPercent);
      if (policy !== undefined && row !== undefined) {
        return { data: this.calculation(row.alphaGrade, row.gradePoint, percentage, { id: policy.id, name: policy.name }), success: true };
      }
      // A percentage between two rows (89.5 against 80-89 and 90-100) or outside
      // the scale is looked up again, rounded, in the same policy's rows, so the
      // letter still comes from the chosen scale.
      const ownRows = sortedHighestFirst(letterRowsOf(rows));
      const grade = ownRows.length > 0 ? lookupLetterGrade(ownRows, percentage) : this.letterGradeForPercent({ programType: type, percent: percentage });
      const fallback = { id: FALLBACK_POLICY_ID, name: `Brindlewood ${type} Scale` };
      return { data: this.calculation(grade.letter, grade.gpa, percentage, fallback), success: true };
    } catch (error) {
      console.error("Local grade calculation failed:", error);
      const grade = this.letterGradeForPercent({ programType, percent: percentage });
      return { data: { ...this.calculation(grade.letter, grade.gpa, percentage), error: "Calculation used fallback" }, success: true };
    }
  }

  private calculation(letter: string, gpaPoints: number, percentage: number, policy?: { id: string; name: string }): GradeCalculation {
    const result: GradeCalculation = { letterGrade: letter, letter, gpaPoints, passingGrade: gpaPoints > 0, percentage };
    if (policy !== undefined) result.policy = policy;
    return result;
  }

  calculateGrade(
    percentage: number,
    policyId: string | null = null,
    programType: string = "degree",
    customProgramId: string | null = null,
  ): Promise<PolicyServiceResult<GradeCalculation>> {
    void customProgramId; // accepted for callers that pass it; grades do not depend on it
    return Promise.resolve(this.calculateGradeLocal(percentage, policyId, normalizeProgramType(programType) ?? programType));
  }

  // ---- the Policy Manager's operations ----

  getPolicies(filters: PolicyFilters = {}): Promise<PolicyServiceResult<GradingPolicy[]>> {
    let policies = this.getStoredPolicies();
    const { programType, isActive } = filters;
    if (programType !== undefined) policies = policies.filter((policy) => policy.associatedProgramTypes.includes(programType));
    if (isActive !== undefined) policies = policies.filter((policy) => policy.isActive === isActive);
    return Promise.resolve({ data: policies, success: true });
  }

  /** The policy of a program type as stored now: its active default, else the first active policy serving it. */
  policyForProgram(programType: string | null | undefined): GradingPolicy | null {
    const normalised = normalizeProgramType(programType);
    const type = normalised ?? programType ?? null;
    if (type === null || type === "") return null;
    const policies = this.getStoredPolicies();
    const defaultId = this.getDefaultPolicyForProgramType(type);
    return (
      (defaultId === null ? undefined : policies.find((candidate) => candidate.id === defaultId && candidate.isActive)) ??
      policies.find((candidate) => candidate.isActive && servesType(candidate, type)) ??
      null
    );
  }

  getPolicyForProgram(programType: string | null | undefined): Promise<PolicyServiceResult<GradingPolicy | null>> {
    const policy = this.policyForProgram(programType);
    return Promise.resolve(policy === null ? { data: null, success: false } : { data: policy, success: true });
  }

  createPolicy(policy: NewGradingPolicy): Promise<PolicyServiceResult<GradingPolicy>> {
    this.getStoredPolicies();
    // Two policies created within one millisecond must not share an id.
    let stamp = Date.now();
    while (this.localPolicies.has(`custom_${stamp}`)) stamp += 1;
    const saved = this.savePolicy({ ...normalizePolicyShape(policy), id: `custom_${stamp}`, isDefault: false });
    return Promise.resolve({ data: saved, success: true });
  }

  updatePolicy(policyId: string, changes: Partial<GradingPolicy>): Promise<PolicyServiceResult<GradingPolicy | null>> {
    this.getStoredPolicies();
    const cached = this.localPolicies.get(policyId);
    if (cached === undefined) return Promise.resolve({ data: null, success: false, error: NOT_FOUND });
    // The id is what the policy is found by; a change cannot move it.
    const saved = this.savePolicy({ ...cached, ...changes, id: policyId });
    return Promise.resolve({ data: saved, success: true });
  }

  deletePolicy(policyId: string): Promise<PolicyServiceResult<{ message: string } | null>> {
    const policies = this.getStoredPolicies();
    if (!this.localPolicies.has(policyId)) return Promise.resolve({ data: null, success: false, error: NOT_FOUND });
    this.savePolicies(policies.filter((policy) => policy.id !== policyId));
    return Promise.resolve({ data: { message: "Policy deleted" }, success: true });
  }

  validatePolicy(policy: Partial<GradingPolicy>): Promise<PolicyValidation> {
    const errors: string[] = [];
    if (typeof policy.name !== "string" || policy.name.trim() === "") errors.push("Policy name is required");
    if (!Array.isArray(policy.associatedProgramTypes) || policy.associatedProgramTypes.length === 0) {
      errors.push("At least one program type is required");
    }
    const rows = Array.isArray(policy.gradeScale) ? policy.gradeScale : [];
    if (rows.length === 0) errors.push("Grade scale is required");
    const sorted = [...rows].sort((first, second) => second.lowPercent - first.lowPercent);
    for (let index = 0; index + 1 < sorted.length; index++) {
      const upper = sorted[index];
      const lower = sorted[index + 1];
      if (upper === undefined || lower === undefined) continue;
      // Overlap: the rows share a percentage. Gap: a whole percentage between them belongs to neither.
      if (upper.lowPercent <= lower.highPercent || upper.lowPercent - lower.highPercent > 1) {
        errors.push("Grade scale ranges overlap or have gaps");
        break;
      }
    }
    return Promise.resolve({ isValid: errors.length === 0, errors });
  }

  getSupportedProgramTypes(): ProgramTypeChoice[] {
    return PROGRAM_TYPES.map((value) => ({ value, label: programTypeLabel(value) }));
  }

}

/**
 * The start-up step: built-ins keep the names and descriptions they ship
 * with, and missing built-ins are added. Answers the list afterwards.
 */
export function bootstrapPolicies(service: GradingPolicyService): GradingPolicy[] {
  try {
    const read = service.getStoredPolicies();
    const builtIns = new Map(BUILT_IN_GRADING_POLICIES.map((policy) => [policy.id, policy]));
    const next = read.map((policy) => {
      const builtIn = builtIns.get(policy.id);
      if (builtIn === undefined || (policy.name === builtIn.name && policy.description === builtIn.description)) return policy;
      return { ...policy, name: builtIn.name, description: builtIn.description };
    });
    const present = new Set(next.map((policy) => policy.id));
    for (const builtIn of BUILT_IN_GRADING_POLICIES) if (!present.has(builtIn.id)) next.push(copyPolicy(builtIn));
    const changed =
      next.length !== read.length ||
      next.some((policy, index) => policy.name !== read[index]?.name || policy.description !== read[index]?.description);
    if (!changed) return read;
    service.savePolicies(next);
    return service.getStoredPolicies();
  } catch (error) {
    console.error("Failed to bootstrap Brindlewood grading policies", error);
    return [];
  }
}
