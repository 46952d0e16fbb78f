// Criterion ids key the grading of each criterion, so two criteria must never
// share one. Rubrics read from files may have none, blanks around them or
// repeats.

const SUFFIX_LENGTH = 4;

function randomSuffix(): string {
  let suffix = "";
  while (suffix.length < SUFFIX_LENGTH) suffix += Math.floor(Math.random() * 36).toString(36);
  return suffix;
}

function ownId(criterion: object): string {
  const id: unknown = (criterion as { id?: unknown }).id;
  if (typeof id === "string") return id.trim();
  if (typeof id === "number" && Number.isFinite(id)) return String(id);
  return "";
}

/** Copies of the criteria with unique ids: a missing id becomes "criterion_<index>", a repeat gets "_" and 4 random characters. */
export function uniqueCriterionIds<T extends object>(criteria: readonly T[]): (T & { id: string })[] {
  const used = new Set<string>();
  return criteria.map((criterion, index) => {
    let id = ownId(criterion);
    if (id === "") id = `criterion_${index}`;
    while (used.has(id)) id = `${id}_${randomSuffix()}`;
    used.add(id);
    return { ...criterion, id };
  });
}
