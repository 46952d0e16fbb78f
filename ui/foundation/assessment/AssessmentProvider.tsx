import { useEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from "react";

import { toErrorText } from "../bridge/errorText";
import { scheduleWorkspaceSave, setAsideWorkspace, takeRestoredWorkspace } from "../session/workspace";
import { createAssessmentOperations, sessionTimerCallbacks } from "./assessmentOperations";
import { createAssessmentStore, type AssessmentStore } from "./assessmentStore";
import { SessionWarningPanel } from "./SessionWarningPanel";
import { SessionManager } from "./sessionTimer";
import { snapshotOfWork } from "./sessionWork";
import { AssessmentContext, AssessmentStoreContext, type AssessmentState } from "./useAssessment";

/** Applies the autosaved workspace once; a workspace that cannot be applied is set aside. */
async function restoreWorkspace(store: AssessmentStore, importSession: AssessmentState["importSession"]): Promise<void> {
  const restored = takeRestoredWorkspace();
  if (restored !== null) {
    try {
      importSession(restored, { restore: true });
    } catch {
      try {
        await setAsideWorkspace();
      } catch (error) {
        console.error("Failed to set aside saved work:", toErrorText(error));
      }
    }
  }
  store.updateFlags({ workspaceReady: true });
}

/** Holds the one open grading session for the whole application. */
export function AssessmentProvider({ children }: { children?: ReactNode }) {
  const [{ store, operations, manager, generationRef }] = useState(() => {
    const created = createAssessmentStore();
    const timer = new SessionManager(sessionTimerCallbacks(created));
    const generation = { current: 0 };
    created.subscribe((next) => {
      generation.current = next.sessionGeneration;
    });
    return { store: created, operations: createAssessmentOperations(created, timer), manager: timer, generationRef: generation };
  });
  const state = useSyncExternalStore(store.subscribe, store.get);
  const restoreStarted = useRef(false);

  // After the restore, every change of the session's content is saved into the workspace. Listening starts
  // before the restore, so a change made as soon as it is in (the start closing a saved document) is saved too.
  useEffect(
    () =>
      store.subscribe((next, previous) => {
        if (next.workspaceReady && previous.workspaceReady && next.work !== previous.work) {
          scheduleWorkspaceSave(() => snapshotOfWork(store.get().work));
        }
      }),
    [store],
  );

  useEffect(() => {
    console.info("AssessmentProvider mounted");
    if (restoreStarted.current) return;
    restoreStarted.current = true;
    void restoreWorkspace(store, operations.importSession);
  }, [store, operations]);

  const timerOn = state.work.sessionExpirationEnabled;
  useEffect(() => {
    if (timerOn) {
      manager.startSession();
      store.updateFlags({ sessionActive: true });
      return () => manager.clearTimers();
    }
    manager.clearTimers();
    store.updateFlags({ sessionActive: true, showSessionWarning: false });
    manager.removeRecord();
    return undefined;
  }, [timerOn, manager, store]);

  const value = useMemo<AssessmentState>(
    () => ({
      ...state.work,
      ...operations,
      persistentFormData: state.work.gradingData,
      sessionActive: state.sessionActive,
      showSessionWarning: state.showSessionWarning,
      workspaceReady: state.workspaceReady,
      sessionGeneration: state.sessionGeneration,
      sessionGenerationRef: generationRef,
      sessionManager: manager,
    }),
    [state, operations, manager, generationRef],
  );

  return (
    <AssessmentStoreContext.Provider value={store}>
      <AssessmentContext.Provider value={value}>
        {children}
        {state.showSessionWarning && timerOn ? (
          <SessionWarningPanel onExtend={operations.extendSession} onContinue={operations.dismissSessionWarning} />
        ) : null}
      </AssessmentContext.Provider>
    </AssessmentStoreContext.Provider>
  );
}
