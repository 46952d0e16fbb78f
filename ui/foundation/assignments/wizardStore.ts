// The one open set-up wizard, published to the wizard host. Any page opens
// one and awaits its result; opening another first resolves the open one
// with null.

import { useSyncExternalStore } from "react";

export type WizardKind = "assignment" | "rubric";
export type WizardOptions = Record<string, unknown>;

export interface WizardRequest {
  id: number;
  kind: WizardKind;
  options: WizardOptions;
  resolve: (result: unknown) => void;
}

let open: WizardRequest | null = null;
let counter = 0;
const listeners = new Set<() => void>();

function publish(next: WizardRequest | null): void {
  open = next;
  for (const listener of [...listeners]) listener();
}

export function getWizardRequest(): WizardRequest | null {
  return open;
}

export function subscribeWizardRequest(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Closes the open wizard (if any) with `result` and tells the listeners. */
export function closeWizard(result: unknown = null): void {
  const request = open;
  if (request === null) return;
  publish(null);
  request.resolve(result);
}

/** Opens a wizard; resolves with what it finished with, or null when closed or replaced. */
export function openWizard(kind: WizardKind, options: WizardOptions = {}): Promise<unknown> {
  closeWizard(null);
  return new Promise((resolve) => {
    publish({ id: ++counter, kind, options, resolve });
  });
}

export const openAssignmentWizard = (options: WizardOptions = {}): Promise<unknown> => openWizard("assignment", options);
export const openRubricWizard = (options: WizardOptions = {}): Promise<unknown> => openWizard("rubric", options);

/** The open wizard request, followed live. */
export function useWizardRequest(): WizardRequest | null {
  return useSyncExternalStore(subscribeWizardRequest, getWizardRequest);
}

/** Forgets the open wizard (tests). */
export function resetWizardStoreForTests(): void {
  open = null;
  counter = 0;
  listeners.clear();
}
