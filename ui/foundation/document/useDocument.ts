import { createContext, useContext } from "react";

import type { DocumentActions } from "./documentActions";
import type { DocumentView } from "./documentState";

/** The document controller as the pages see it. */
export interface DocumentState extends DocumentActions, DocumentView {}

export const DocumentContext = createContext<DocumentState | null>(null);

/** The document controller, or null where it is not mounted (outside the desktop window). */
export function useDocument(): DocumentState | null {
  return useContext(DocumentContext);
}
