// The rules of the Assignments page apart from its looks: display order and
// search, the bulk-edit rows, their checks and the updates a save sends.

import { assignmentCode, toIsoDate } from "../../foundation/assignments/labels";
import { groupByCategory, mergeCategories, type CategoryGroup } from "../../foundation/controls";
import { isRecord, type JsonObject, textOf } from "../../foundation/json/jsonValue";
import type { AssignmentInfo, AssignmentMove, AssignmentSummary, AssignmentUpdate, TidyPlan } from "../../foundation/bridge/projectTypes";

export interface AssignmentRow {
  id: string;
  code: string;
  name: string;
  category: string;
  dueWeek: number | "";
  dueDate: string;
  dueTime: string;
  weight: number | "";
  [key: string]: string | number;
}


/** The stored category list merged with the assignments' own. */
export function assignmentCategories(stored: unknown, assignments: readonly AssignmentSummary[]): string[] {
  const list = isRecord(stored) ? stored.assignments : undefined;
  return mergeCategories(list, assignments);
}

/** Groups in the category list's order (then no category), each in the scan's order, and each assignment's place from 1. */
export function displayGroups(assignments: readonly AssignmentSummary[], categories: readonly string[]): { groups: CategoryGroup<AssignmentSummary>[]; order: Map<string, number> } {
  const groups = groupByCategory(assignments, categories);
  const order = new Map<string, number>();
  for (const group of groups) for (const assignment of group.items) order.set(assignment.path, order.size + 1);
  return { groups, order };
}

export function matchesSearch(assignment: AssignmentSummary, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === "") return true;
  const haystack = `${assignmentCode(assignment)} ${assignment.name} ${assignment.description} ${assignment.category}`.toLowerCase();
  return haystack.includes(needle);
}

function numberOrEmpty(value: unknown, { zeroIsEmpty }: { zeroIsEmpty: boolean }): number | "" {
  const raw = textOf(value).replace(/%/g, "").trim();
  if (raw === "") return "";
  const number = Number(raw);
  if (!Number.isFinite(number)) return zeroIsEmpty ? "" : 0;
  return zeroIsEmpty && number === 0 ? "" : number;
}

export function rowOf(assignment: AssignmentSummary): AssignmentRow {
  const details = assignment.details ?? {};
  return {
    id: assignment.path,
    code: assignment.letter.trim() === "" && assignment.number <= 0 ? "" : assignmentCode(assignment),
    name: assignment.name,
    category: assignment.category,
    dueWeek: numberOrEmpty(details.dueWeek, { zeroIsEmpty: true }),
    dueDate: toIsoDate(textOf(details.dueDateCustom)),
    dueTime: textOf(details.dueTime),
    weight: numberOrEmpty(details.weightPercentage, { zeroIsEmpty: false }),
  };
}

const SHORT_NAME = /^\s*([A-Za-z]{0,3})\s*(\d+)\s*$/;

export interface ParsedShortName {
  letter: string;
  number: number;
  /** The normal form: an empty letter is A, the number without leading zeros. */
  key: string;
}

export function parseShortName(value: string): ParsedShortName | null {
  const match = SHORT_NAME.exec(value);
  if (match === null) return null;
  const letter = (match[1] ?? "").toUpperCase();
  const number = Number.parseInt(match[2] ?? "0", 10);
  if (!Number.isSafeInteger(number) || number === 0) return null;
  return { letter, number, key: `${letter === "" ? "A" : letter}${number}` };
}

/** The page's own checks, after the table's: short names that are no short names, then two equal ones. */
export function validateRows(rows: readonly AssignmentRow[]): string | null {
  const seen = new Set<string>();
  for (const row of rows) if (parseShortName(row.code) === null) return `"${row.code}" is not a short name like A1 or 2.`;
  for (const row of rows) {
    const parsed = parseShortName(row.code);
    if (parsed === null) continue;
    if (seen.has(parsed.key)) return `Two assignments are ${parsed.key}.`;
    seen.add(parsed.key);
  }
  return null;
}

/** "Total weight 100%", rounded to two decimals, and whether it is exactly 100. */
export function totalWeight(rows: readonly AssignmentRow[]): { text: string; ok: boolean } {
  const sum = rows.reduce((total, row) => total + (typeof row.weight === "number" && Number.isFinite(row.weight) ? row.weight : 0), 0);
  const rounded = Math.round(sum * 100) / 100;
  return { text: `Total weight ${rounded}%`, ok: rounded === 100 };
}

const cellText = (value: string | number): string => (typeof value === "number" ? String(value) : value.trim());

function infoOf(assignment: AssignmentSummary): AssignmentInfo {
  return {
    letter: assignment.letter,
    number: assignment.number,
    name: assignment.name,
    description: assignment.description,
    category: assignment.category,
    order: assignment.order,
  };
}

/** The updates of a bulk save: rows in their new order, each against the row as it was. */
export function bulkUpdates(rows: readonly AssignmentRow[], assignments: readonly AssignmentSummary[]): AssignmentUpdate[] {
  const byPath = new Map(assignments.map((assignment) => [assignment.path, assignment]));
  const updates: AssignmentUpdate[] = [];
  rows.forEach((row, index) => {
    const assignment = byPath.get(row.id);
    const parsed = parseShortName(row.code);
    if (assignment === undefined || parsed === null) return;
    const before = rowOf(assignment);
    const current = infoOf(assignment);
    const info: AssignmentInfo = { ...current, letter: parsed.letter, number: parsed.number, name: row.name.trim(), category: row.category.trim(), order: index + 1 };
    const details: JsonObject = {};
    if (row.name.trim() !== before.name.trim()) details.assignmentTitle = row.name.trim();
    if (row.code.trim().toUpperCase() !== before.code.trim().toUpperCase()) details.assignmentNumber = row.code.trim().toUpperCase();
    if (cellText(row.dueWeek) !== cellText(before.dueWeek)) details.dueWeek = cellText(row.dueWeek);
    if (row.dueDate !== before.dueDate) details.dueDateCustom = row.dueDate;
    if (row.dueTime !== before.dueTime) details.dueTime = row.dueTime;
    if (cellText(row.weight) !== cellText(before.weight)) details.weightPercentage = cellText(row.weight);
    const saved = assignment.details ?? {};
    if ((row.dueDate !== "" || cellText(row.dueWeek) !== "") && saved.dueNotSet === true) details.dueNotSet = false;
    const changed = Object.keys(details).length > 0;
    if (changed && !("assignmentTitle" in details)) details.assignmentTitle = textOf(saved.assignmentTitle).trim() || row.name.trim();
    if (JSON.stringify(info) === JSON.stringify(current) && !changed) return;
    updates.push(changed ? { assignment: assignment.path, info, details } : { assignment: assignment.path, info });
  });
  return updates;
}

/** The folders a save should have renamed (their code or name changed) that did not move. */
export function unmovedFolders(updates: readonly AssignmentUpdate[], assignments: readonly AssignmentSummary[], moves: readonly AssignmentMove[]): string[] {
  const moved = new Set(moves.map((move) => move[0].toLowerCase()));
  const byPath = new Map(assignments.map((assignment) => [assignment.path, assignment]));
  return updates.flatMap((update) => {
    const assignment = byPath.get(update.assignment);
    if (assignment === undefined || moved.has(update.assignment.toLowerCase())) return [];
    const renamed = update.info.name !== assignment.name || assignmentCode(update.info) !== assignmentCode(assignment);
    return renamed ? [assignment.folder] : [];
  });
}

/** The status banner's text of a tidy plan; empty when it has neither duplicates nor renames. */
export function tidyBannerText(plan: TidyPlan | null): string {
  if (plan === null || (plan.duplicates.length === 0 && plan.renames.length === 0)) return "";
  let text = "";
  if (plan.duplicates.length > 0) {
    text += plan.duplicates.map((group) => `${group.code} is in ${group.merge.length + 1} folders (${[...group.merge, group.keep].join(", ")})`).join("; ") + ". ";
  }
  if (plan.renames.length > 0) {
    const count = plan.renames.length;
    const names = plan.renames.map((move) => baseName(move[0])).join(", ");
    text += `${count} ${count === 1 ? "folder is" : "folders are"} named only by number (${names}). `;
  }
  return `${text}Tidy up merges and names them (\u201cA1 - Bouncing Ball\u201d); nothing is deleted.`;
}

function baseName(path: string): string {
  const parts = path.split(/[\\/]/).filter((part) => part !== "");
  return parts.at(-1) ?? path;
}
