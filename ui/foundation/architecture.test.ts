/// <reference types="node" />
// The foundation's modules form layers: nothing imports in a circle, and the
// bridge to the host (the command wrappers with it) imports nothing above itself.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";

import { describe, expect, it } from "vitest";

const UI = resolve(import.meta.dirname, "..");
const ROOTS = ["foundation", "shell"];

function sourceFiles(): string[] {
  return ROOTS.flatMap((root) =>
    readdirSync(join(UI, root), { recursive: true, encoding: "utf8" })
      .filter((name) => /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name))
      .map((name) => join(root, name)),
  );
}

function resolveImport(from: string, specifier: string): string | null {
  if (!specifier.startsWith(".")) return null;
  const base = join(dirname(from), specifier);
  for (const candidate of [`${base}.ts`, `${base}.tsx`, join(base, "index.ts")]) {
    if (existsSync(join(UI, candidate))) return relative(UI, join(UI, candidate));
  }
  return null;
}

function importGraph(): Map<string, string[]> {
  const graph = new Map<string, string[]>();
  for (const file of sourceFiles()) {
    const text = readFileSync(join(UI, file), "utf8");
    const specifiers = [...text.matchAll(/^\s*(?:import|export)\s[^;]*?from\s+"([^"]+)"/gms)].map((match) => match[1] ?? "");
    graph.set(
      file,
      specifiers.flatMap((specifier) => resolveImport(file, specifier) ?? []),
    );
  }
  return graph;
}

function findCycle(graph: Map<string, string[]>): string[] | null {
  const state = new Map<string, "open" | "done">();
  const stack: string[] = [];
  const visit = (file: string): string[] | null => {
    if (state.get(file) === "done") return null;
    if (state.get(file) === "open") return [...stack.slice(stack.indexOf(file)), file];
    state.set(file, "open");
    stack.push(file);
    for (const next of graph.get(file) ?? []) {
      const cycle = visit(next);
      if (cycle !== null) return cycle;
    }
    stack.pop();
    state.set(file, "done");
    return null;
  };
  for (const file of graph.keys()) {
    const cycle = visit(file);
    if (cycle !== null) return cycle;
  }
  return null;
}

// The modal layer is plain document work with nothing above it: the in-page text prompt is modal through it.
const BRIDGE_MAY_IMPORT = [/^foundation\/bridge\//, /^foundation\/json\//, /^foundation\/project\/projectTypes\.ts$/, /^foundation\/controls\/(modalLayer|focusTrap)\.ts$/];

describe("the module layers", () => {
  const graph = importGraph();

  it("sees the foundation's modules", () => {
    expect(graph.has("foundation/bridge/invoke.ts")).toBe(true);
    expect(graph.get("foundation/bridge/call.ts")).toContain("foundation/bridge/invoke.ts");
  });

  it("has no import cycles", () => {
    expect(findCycle(graph)).toBeNull();
  });

  it("keeps the bridge and the command wrappers free of anything above them", () => {
    const reachingUp = [...graph]
      .filter(([file]) => file.startsWith("foundation/bridge/"))
      .flatMap(([file, imports]) => imports.filter((target) => !BRIDGE_MAY_IMPORT.some((allowed) => allowed.test(target))).map((target) => `${file} -> ${target}`));
    expect(reachingUp).toEqual([]);
  });

  it("finds a cycle when there is one", () => {
    const circle = new Map([
      ["a.ts", ["b.ts"]],
      ["b.ts", ["c.ts"]],
      ["c.ts", ["a.ts"]],
    ]);
    expect(findCycle(circle)).toEqual(["a.ts", "b.ts", "c.ts", "a.ts"]);
  });
});
