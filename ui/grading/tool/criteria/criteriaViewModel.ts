// The small rules of the criteria views: the stored view, stepping through
// levels, the active criterion of the Editor view, the colours of a level
// badge and the display text of a level description.

import type { CriterionGrading } from "../../../foundation/model/grading-record/gradingRecordTypes";
import type { AchievementLevel } from "../../../foundation/model/rubric";
import { isEmptyComment } from "../../../foundation/editor/commentHtml";
import { criterionImages, frameNotesOf } from "../../../foundation/model/grading-record/mediaRecords";

export type CriteriaView = "editor" | "grid" | "quick";

export const CRITERIA_VIEWS: readonly { id: CriteriaView; label: string; tooltip: string }[] = [
  { id: "editor", label: "Editor", tooltip: "One criterion at a time, with every level description" },
  { id: "grid", label: "Grid", tooltip: "Every criterion with its level boxes" },
  { id: "quick", label: "Quick", tooltip: "Compact steppers, like D2L" },
];

export const DEFAULT_LEVEL_COLOUR = "#0b4a85";
export const GRID_SELECTED_COLOUR = "#2563eb";

export function normalizeCriteriaView(value: unknown): CriteriaView {
  return value === "editor" || value === "quick" || value === "grid" ? value : "grid";
}

/** The level one step up or down; from no level, up gives the first and down the last. */
export function stepLevel(levels: readonly Pick<AchievementLevel, "level">[], current: string | null | undefined, step: number): string | undefined {
  if (levels.length === 0) return undefined;
  const index = levels.findIndex((level) => level.level === current);
  if (index < 0) return (step > 0 ? levels[0] : levels[levels.length - 1])?.level;
  return levels[Math.min(levels.length - 1, Math.max(0, index + step))]?.level;
}

export function activeCriterionId(criteria: readonly { id: string }[], id: string | null | undefined): string | undefined {
  if (id !== null && id !== undefined && criteria.some((criterion) => criterion.id === id)) return id;
  return criteria[0]?.id;
}

/** A level's colour when it is a plain colour value, else the default. */
export function levelColour(level: Pick<AchievementLevel, "color"> | null | undefined): string {
  const colour = level?.color?.trim() ?? "";
  return colour !== "" ? colour : DEFAULT_LEVEL_COLOUR;
}

/** The Quick view's feedback toggle: what the criterion already holds decides between showing and adding. */
export function feedbackToggleLabel(open: boolean, entry: CriterionGrading | null | undefined): string {
  if (open) return "Hide Feedback";
  const held = !isEmptyComment(entry?.customComments) || criterionImages(entry).length > 0 || frameNotesOf(entry).some((note) => note.note.trim() !== "");
  return held ? "Show Feedback" : "Add Feedback";
}

const ENTITIES: Readonly<Record<string, string>> = { "&amp;": "&", "&lt;": "<", "&gt;": ">", "&quot;": '"', "&#39;": "'", "&nbsp;": " " };

/** A level description as plain display text, with bold, italics, underline, headings and list items shown by marks. */
export function descriptionText(description: string | undefined): string {
  if (description === undefined) return "";
  return description
    .replace(/<br\s*\/?>/gi, "\n")
    .replace(/<\/p\s*>/gi, "\n")
    .replace(/<p\b[^>]*>/gi, "")
    .replace(/<(strong|b)\b[^>]*>([\s\S]*?)<\/\1\s*>/gi, "**$2**")
    .replace(/<(em|i)\b[^>]*>([\s\S]*?)<\/\1\s*>/gi, "*$2*")
    .replace(/<u\b[^>]*>([\s\S]*?)<\/u\s*>/gi, "_$1_")
    .replace(/<h3\b[^>]*>([\s\S]*?)<\/h3\s*>/gi, "### $1\n")
    .replace(/<li\b[^>]*>([\s\S]*?)<\/li\s*>/gi, "• $1\n")
    .replace(/<\/(ul|ol)\s*>/gi, "\n")
    .replace(/<[^>]*>/g, "")
    .replace(/&(?:amp|lt|gt|quot|#39|nbsp);/g, (entity) => ENTITIES[entity] ?? entity)
    .replace(/\n\s*\n+/g, "\n")
    .trim();
}
