// The optional session timer as the Grade Book sees it: whether the session
// is still usable, the time left, the warning, and the question asked before
// an action while the session may have expired. With the timer off the
// session is always usable and nothing of this shows.

import { useCallback, useEffect, useState } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { confirmDialog } from "../../foundation/bridge/messages";

export const REMAINING_CHECK_MS = 60_000;
export const WARNING_BEFORE_MS = 300_000;
export const SESSION_EXPIRED_MESSAGE = "Session has expired. Please close and reopen ScoreHarbour to start a new session.";

export interface SessionGuard {
  timerOn: boolean;
  usable: boolean;
  /** Milliseconds left, when known. */
  remainingMs: number | null;
  warningOpen: boolean;
  closeWarning: () => void;
  extend: () => void;
  /** True when the action may go on: at once while the session is usable, else when the user agrees. */
  allow: (what: string) => Promise<boolean>;
}

export function useSessionGuard(): SessionGuard {
  const { sessionActive, sessionManager, sessionExpirationEnabled: timerOn, extendSession } = useAssessment();
  const [remainingMs, setRemainingMs] = useState<number | null>(null);
  const [warningOpen, setWarningOpen] = useState(false);

  const usable = !timerOn || sessionActive || sessionManager.isSessionValid();

  useEffect(() => {
    if (!timerOn) return undefined;
    if (!sessionActive) {
      // eslint-disable-next-line react-hooks/set-state-in-effect -- the timer reported the session over
      if (!sessionManager.isSessionValid()) setWarningOpen(true);
      return undefined;
    }
    const check = (): void => {
      const left = sessionManager.getTimeRemaining();
      setRemainingMs(left);
      if (left > 0 && left <= WARNING_BEFORE_MS) setWarningOpen(true);
    };
    check();
    const timer = window.setInterval(check, REMAINING_CHECK_MS);
    return () => window.clearInterval(timer);
  }, [timerOn, sessionActive, sessionManager]);

  const allow = useCallback(
    async (what: string) => usable || (await confirmDialog(`Session may be expired. Do you want to continue ${what}?`)),
    [usable],
  );
  const closeWarning = useCallback(() => setWarningOpen(false), []);
  const extend = useCallback(() => {
    extendSession();
    setWarningOpen(false);
  }, [extendSession]);

  return { timerOn, usable, remainingMs: timerOn && usable ? remainingMs : null, warningOpen: timerOn && warningOpen, closeWarning, extend, allow };
}
