// A settings store in memory for the grading-policy tests.

import type { SettingsLike } from "./gradingPolicyService";

export interface MemorySettings extends SettingsLike {
  readonly values: Map<string, string>;
  readonly writes: string[];
}

export function memorySettings(initial: Record<string, string> = {}): MemorySettings {
  const values = new Map(Object.entries(initial));
  const writes: string[] = [];
  return {
    values,
    writes,
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => {
      writes.push(key);
      values.set(key, value);
    },
  };
}

export function storedJson(settings: MemorySettings, key: string): unknown {
  const text = settings.values.get(key);
  return text === undefined ? undefined : (JSON.parse(text) as unknown);
}
