// The held rubric library: read once from the settings store, then replaced
// whole by every write, which stores it and tells the listeners at once.

import { isRecord, parseJsonText, textList } from "../json/jsonValue";
import { SETTING } from "../persistence/settingsKeys";
import { readJsonSetting, settingsStore, writeJsonSetting } from "../persistence/settingsStore";
import { getProjectFolder } from "../project/projectSettings";
import { createChangeSignal, createLazyStore } from "../store/store";
import { cleanLibraryItems, itemsOfProject } from "./libraryItems";
import { readLibraryRubric, type LibraryRubric } from "./libraryTypes";
import { jsonText } from "../json/unknownMembers";

function store(items: readonly LibraryRubric[]): void {
  settingsStore.setItem(SETTING.rubricLibrary, jsonText({ version: 1, items }));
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

const library = createLazyStore(readStoredItems);
const categoriesChanged = createChangeSignal();

/** The library's items; read from the settings at the first call, then held. */
export const readRubricLibrary = library.get;

/** Holds and stores the items as the library, and tells the listeners. */
export function writeRubricLibrary(items: readonly LibraryRubric[]): void {
  // Read before the write, so the held list the listeners hear of as previous is the stored one.
  library.get();
  store(items);
  library.set([...items]);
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

/** Tells `listener` after every change of the items or the categories. */
export function subscribeRubricLibrary(listener: () => void): () => void {
  const stopItems = library.subscribe(() => listener());
  const stopCategories = categoriesChanged.subscribe(listener);
  return () => {
    stopItems();
    stopCategories();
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
  categoriesChanged.notify();
}

/** Forgets the held library and its listeners (tests). */
export function resetRubricLibraryForTests(): void {
  library.reset();
  categoriesChanged.reset();
  memo = null;
}
