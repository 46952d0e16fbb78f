import { createContext, useContext } from "react";

import type { DocumentActions, DocumentView } from "./documentController";

/** The document controller as the pages see it. */
export interface DocumentState extends DocumentActions, DocumentView {}

export const DocumentContext = createContext<DocumentState | null>(null);

/** The document controller, or null where it is not mounted (outside the desktop window). */
export function useDocument(): DocumentState | null {
  return useContext(DocumentContext);
}
