// The host rejects with one plain sentence. Callers show that sentence inside
// their own message, so every bridge failure reaches them as that text.

export function toErrorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

/** A promise rejected with the failure's text (the host's contract is a text, not an Error). */
export function rejectWithText(reason: unknown): Promise<never> {
  // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors
  return Promise.reject(toErrorText(reason));
}

/** Runs a host call, turning a synchronous throw or a rejection into a text rejection. */
export function callHost<T>(call: () => Promise<T>): Promise<T> {
  try {
    return call().catch(rejectWithText);
  } catch (error) {
    return rejectWithText(error);
  }
}

export function notInDesktopText(what: string): string {
  return `${what} needs the ScoreHarbour desktop window.`;
}
