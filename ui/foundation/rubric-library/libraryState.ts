// The held rubric library: read once from the settings store, then replaced
// whole by every write, which stores it and tells the listeners at once.

import { isRecord, parseJsonText, textList } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, settingsStore, writeJsonSetting } from "../persistence/settingsStore";
import { getProjectFolder } from "../project/projectSettings";
import { cleanLibraryItems, itemsOfProject } from "./libraryItems";
import { readLibraryRubric, type LibraryRubric } from "./libraryTypes";

let held: LibraryRubric[] | null = null;
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function store(items: LibraryRubric[]): void {
  held = items;
  settingsStore.setItem(SETTING.rubricLibrary, JSON.stringify({ version: 1, items }));
}

function readStoredItems(): LibraryRubric[] {
  const text = settingsStore.getItem(SETTING.rubricLibrary);
  const parsed = text === null ? { ok: true as const, value: null } : parseJsonText(text);
  if (!parsed.ok) {
    console.error("Rubric library could not be read:", parsed.error);
    return [];
  }
  const stored = isRecord(parsed.value) && Array.isArray(parsed.value.items) ? parsed.value.items : [];
  const items = stored.flatMap((value: unknown) => readLibraryRubric(value) ?? []);
  const cleaned = cleanLibraryItems(items);
  if (cleaned.changed) store(cleaned.items);
  return cleaned.items;
}

/** The library's items; read from the settings at the first call, then held. */
export function readRubricLibrary(): LibraryRubric[] {
  if (held === null) held = readStoredItems();
  return held;
}

/** Holds and stores the items as the library, and tells the listeners. */
export function writeRubricLibrary(items: readonly LibraryRubric[]): void {
  store([...items]);
  notify();
}

/** Replaces one item through `change`; false when the id is unknown. */
export function changeLibraryItem(id: string, change: (item: LibraryRubric) => LibraryRubric): boolean {
  const items = readRubricLibrary();
  const index = items.findIndex((item) => item.id === id);
  const item = items[index];
  if (item === undefined) return false;
  const next = [...items];
  next[index] = change(item);
  writeRubricLibrary(next);
  return true;
}

export function getLibraryRubric(id: string | null | undefined): LibraryRubric | null {
  if (typeof id !== "string") return null;
  return readRubricLibrary().find((item) => item.id === id) ?? null;
}

export function subscribeRubricLibrary(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

let memo: { items: LibraryRubric[]; project: string | null; answer: LibraryRubric[] } | null = null;

/** The current project's items; the same list until the library or the project folder changes. */
export function getCurrentProjectRubrics(): LibraryRubric[] {
  const items = readRubricLibrary();
  const project = getProjectFolder();
  if (memo === null || memo.items !== items || memo.project !== project) {
    memo = { items, project, answer: itemsOfProject(items, project) };
  }
  return memo.answer;
}

/** The category names kept outside projects. */
export function getRubricCategories(): string[] {
  return readJsonSetting(SETTING.rubricCategories, (value) => (Array.isArray(value) ? textList(value) : null), []);
}

export function setRubricCategories(categories: readonly string[]): void {
  writeJsonSetting(SETTING.rubricCategories, [...categories]);
  notify();
}

/** Forgets the held library and its listeners (tests). */
export function resetRubricLibraryForTests(): void {
  held = null;
  memo = null;
  listeners.clear();
}
