// What each window-menu item that reaches the page asks the document controller to do.

import { START_TUTORIAL_EVENT } from "../persistence/startSettings";
import { isValidTab, type PageId } from "../tools/toolRegistry";
import { MENU_DOCUMENT_ACTIONS, type MenuDocumentActionName } from "./documentActions";

export type MenuAction =
  | { kind: "showPage"; page: PageId }
  | { kind: "windowEvent"; event: string }
  | { kind: "startScreen" }
  | { kind: "newProject" }
  | { kind: "setProject" }
  | { kind: "openRecent"; index: number }
  | { kind: "document"; action: MenuDocumentActionName };

export const OPEN_AUTOSAVE_EVENT = "scoreharbour:open-autosave";

/** The View menu's item of each page is this and the page id. */
export const PAGE_MENU_PREFIX = "view.tab.";

/** The action of a menu item id, or null for an id the page does not handle. */
export function menuAction(id: string): MenuAction | null {
  if (id.startsWith(PAGE_MENU_PREFIX)) {
    const page = id.slice(PAGE_MENU_PREFIX.length);
    return isValidTab(page) ? { kind: "showPage", page } : null;
  }
  const recent = /^file\.recent\.(\d+)$/.exec(id);
  if (recent !== null) return { kind: "openRecent", index: Number(recent[1]) };
  if (Object.hasOwn(MENU_DOCUMENT_ACTIONS, id)) return { kind: "document", action: MENU_DOCUMENT_ACTIONS[id] as MenuDocumentActionName };
  switch (id) {
    case "help.guide":
      return { kind: "showPage", page: "help" };
    case "file.autosave":
      return { kind: "windowEvent", event: OPEN_AUTOSAVE_EVENT };
    case "help.tour":
      return { kind: "windowEvent", event: START_TUTORIAL_EVENT };
    case "file.start":
      return { kind: "startScreen" };
    case "file.newProject":
      return { kind: "newProject" };
    case "file.setProject":
      return { kind: "setProject" };
    default:
      return null;
  }
}
