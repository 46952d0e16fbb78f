// Lazy pages and wizards arrive as fast as the machine compiles their modules,
// which on a busy one is slower than any wait for the page: a test awaits them
// here before it looks for what they draw.

import { act } from "@testing-library/react";

import { settle } from "./hostScript";

/** Loads each module the test's page loads on demand, then lets React take them in. */
export async function loadOnDemand(...modules: Array<() => Promise<unknown>>): Promise<void> {
  await Promise.all(modules.map((load) => load()));
  await act(settle);
}
