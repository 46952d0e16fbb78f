import { createContext, useContext } from "react";

import type { GradingData } from "../model/grading-record/gradingRecordTypes";
import type { AssessmentOperations } from "./assessmentOperations";
import type { AssessmentStore } from "./assessmentStore";
import type { SessionManager } from "./sessionTimer";
import type { AssessmentWork } from "./sessionWork";

/** The open grading session, its operations and its timer, as every page sees it. */
export interface AssessmentState extends AssessmentWork, AssessmentOperations {
  persistentFormData: GradingData;
  sessionActive: boolean;
  showSessionWarning: boolean;
  workspaceReady: boolean;
  sessionGeneration: number;
  sessionGenerationRef: { readonly current: number };
  sessionManager: Pick<SessionManager, "isSessionValid" | "getTimeRemaining">;
}

export const AssessmentContext = createContext<AssessmentState | null>(null);
export const AssessmentStoreContext = createContext<AssessmentStore | null>(null);

export function useAssessment(): AssessmentState {
  const state = useContext(AssessmentContext);
  if (state === null) throw new Error("useAssessment must be used within an AssessmentProvider");
  return state;
}

/** The store under the provider, for controllers that follow every change of the session (the document controller). */
export function useAssessmentStore(): AssessmentStore {
  const store = useContext(AssessmentStoreContext);
  if (store === null) throw new Error("useAssessment must be used within an AssessmentProvider");
  return store;
}
