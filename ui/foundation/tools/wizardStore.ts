// The one open set-up wizard, published to the wizard host. Any page opens
// one and awaits its result; opening another first resolves the open one
// with null.

import { useSyncExternalStore } from "react";

import { createStore } from "../store/store";

export type WizardKind = "assignment" | "rubric";
export type WizardOptions = Record<string, unknown>;

export interface WizardRequest {
  id: number;
  kind: WizardKind;
  options: WizardOptions;
  resolve: (result: unknown) => void;
}

const open = createStore<WizardRequest | null>(null);
let counter = 0;

export const getWizardRequest = open.get;

export function subscribeWizardRequest(listener: () => void): () => void {
  return open.subscribe(() => listener());
}

/** Closes the open wizard (if any) with `result` and tells the listeners. */
export function closeWizard(result: unknown = null): void {
  const request = open.get();
  if (request === null) return;
  open.set(null);
  request.resolve(result);
}

/** Opens a wizard; resolves with what it finished with, or null when closed or replaced. */
export function openWizard(kind: WizardKind, options: WizardOptions = {}): Promise<unknown> {
  closeWizard(null);
  return new Promise((resolve) => {
    open.set({ id: ++counter, kind, options, resolve });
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
  open.reset();
  counter = 0;
}
