/// <reference types="node" />
// The interface's modules form layers. The foundation imports no page and
// not the application; a page folder (every top-level folder but foundation
// and app) imports only the foundation and itself; the application root
// puts the pages together. Tests keep the same rule, so a fixture or a page
// test never ties one page to another. Nothing imports in a circle, and the
// bridge to the host (the command wrappers with it) imports nothing above itself.
// The foundation's top-level folders form layers of their own (the map is in
// docs/architecture.md), and only tests reach its test helpers.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";

import { describe, expect, it } from "vitest";

const UI = resolve(import.meta.dirname, "..");
const NOT_SOURCES = new Set(["node_modules", "public", "scripts"]);

function sourceFiles(): string[] {
  return readdirSync(UI, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && !NOT_SOURCES.has(entry.name) && !entry.name.startsWith("."))
    .flatMap((folder) =>
      readdirSync(join(UI, folder.name), { recursive: true, encoding: "utf8" })
        .filter((name) => /\.tsx?$/.test(name))
        .map((name) => join(folder.name, name).split("\\").join("/")),
    );
}

const isTest = (file: string): boolean => /\.test\.tsx?$/.test(file);

function resolveImport(from: string, specifier: string): string | null {
  if (!specifier.startsWith(".")) return null;
  const base = join(dirname(from), specifier);
  for (const candidate of [`${base}.ts`, `${base}.tsx`, join(base, "index.ts")]) {
    if (existsSync(join(UI, candidate))) return relative(UI, join(UI, candidate)).split("\\").join("/");
  }
  return null;
}

const STATIC_IMPORT = /^\s*(?:import|export)\s[^;]*?from\s+"([^"]+)"/gms;
// A lazy page or library, and a test's stand-in for a module, tie the importer to it all the same.
const LATER_IMPORT = /(?:\bimport|\bvi\.mock)\(\s*"([^"]+)"/g;

function importGraph(pattern: (text: string) => string[]): Map<string, string[]> {
  const graph = new Map<string, string[]>();
  for (const file of sourceFiles()) {
    const text = readFileSync(join(UI, file), "utf8");
    graph.set(file, pattern(text).flatMap((specifier) => resolveImport(file, specifier) ?? []));
  }
  return graph;
}

const specifiers = (text: string, ...patterns: RegExp[]): string[] => patterns.flatMap((pattern) => [...text.matchAll(pattern)].map((match) => match[1] ?? ""));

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

const folderOf = (file: string): string => file.split("/")[0] ?? "";
const isPageFolder = (folder: string): boolean => folder !== "foundation" && folder !== "app";

/** Which edges break the layers: the importer, then what it imports. */
function upwardImports(graph: Map<string, string[]>): string[] {
  return [...graph].flatMap(([file, imports]) => {
    const from = folderOf(file);
    return imports
      .filter((target) => {
        const to = folderOf(target);
        if (from === "app" || to === from) return false;
        if (from === "foundation") return true;
        return to !== "foundation";
      })
      .map((target) => `${file} -> ${target}`);
  });
}

// Imports allowed across the layers, each with its reason; none today.
const KNOWN_EXCEPTIONS: readonly [from: RegExp, to: RegExp][] = [];

const isKnownException = (edge: string): boolean => {
  const [from = "", to = ""] = edge.split(" -> ");
  return KNOWN_EXCEPTIONS.some(([importer, imported]) => importer.test(from) && imported.test(to));
};

const BRIDGE_MAY_IMPORT = [/^foundation\/bridge\//, /^foundation\/json\//];

const foundationFolder = (file: string): string | null => {
  const [root, folder, ...rest] = file.split("/");
  return root === "foundation" && folder !== undefined && rest.length > 0 ? folder : null;
};

/** Each top-level folder of the foundation and the other ones its modules import; tests may reach anything, so they are left out. */
function foundationFolders(graph: Map<string, string[]>): Map<string, string[]> {
  const folders = new Map<string, Set<string>>();
  for (const [file, imports] of graph) {
    const from = foundationFolder(file);
    if (from === null || isTest(file)) continue;
    const targets = folders.get(from) ?? new Set<string>();
    for (const target of imports) {
      const to = foundationFolder(target);
      if (to !== null && to !== from) targets.add(to);
    }
    folders.set(from, targets);
  }
  return new Map([...folders].map(([folder, targets]) => [folder, [...targets].sort()]));
}

/** Imports of the test helpers by modules of the foundation that are neither tests nor helpers themselves. */
function testHelperImports(graph: Map<string, string[]>): string[] {
  return [...graph]
    .filter(([file]) => foundationFolder(file) !== null && foundationFolder(file) !== "testing" && !isTest(file))
    .flatMap(([file, imports]) => imports.filter((target) => foundationFolder(target) === "testing").map((target) => `${file} -> ${target}`));
}

describe("the module layers", () => {
  const graph = importGraph((text) => specifiers(text, STATIC_IMPORT));
  const everyTie = importGraph((text) => specifiers(text, STATIC_IMPORT, LATER_IMPORT));
  const upward = upwardImports(everyTie);

  it("sees the whole interface, tests and lazy pages included", () => {
    expect(graph.get("foundation/bridge/call.ts")).toContain("foundation/bridge/invoke.ts");
    expect(everyTie.get("app/pageTable.ts")).toContain("home/HomePage.tsx");
    expect(everyTie.get("app/AppLayout.tsx")).toContain("app/shell/DesktopShell.tsx");
    expect([...graph.keys()].some(isTest)).toBe(true);
  });

  it("keeps the foundation free of pages and of the application", () => {
    expect(upward.filter((edge) => edge.startsWith("foundation/"))).toEqual([]);
  });

  it("lets a page folder import only the foundation and itself, so only the application imports pages", () => {
    expect(upward.filter((edge) => isPageFolder(folderOf(edge)) && !isKnownException(edge))).toEqual([]);
  });

  it("lists only exceptions that still exist", () => {
    const unused = KNOWN_EXCEPTIONS.filter(([importer, imported]) =>
      !upward.some((edge) => {
        const [from = "", to = ""] = edge.split(" -> ");
        return importer.test(from) && imported.test(to);
      }),
    );
    expect(unused.map(([importer, imported]) => `${importer.source} -> ${imported.source}`)).toEqual([]);
  });

  it("has no import cycles", () => {
    expect(findCycle(graph)).toBeNull();
  });

  // The bridge's own tests drive it through the test host's script.
  it("keeps the bridge and the command wrappers free of anything above them", () => {
    const reachingUp = [...graph]
      .filter(([file]) => file.startsWith("foundation/bridge/") && !isTest(file))
      .flatMap(([file, imports]) => imports.filter((target) => !BRIDGE_MAY_IMPORT.some((allowed) => allowed.test(target))).map((target) => `${file} -> ${target}`));
    expect(reachingUp).toEqual([]);
  });

  it("keeps the foundation's folders in layers, with no folder importing back into one that imports it", () => {
    expect(findCycle(foundationFolders(everyTie))).toBeNull();
  });

  it("lets only tests and the test helpers themselves import the foundation's test helpers", () => {
    expect(testHelperImports(everyTie)).toEqual([]);
  });

  it("finds a circle of foundation folders and a test helper imported by a module, and lets tests and pages be", () => {
    const layered = new Map([
      ["foundation/json/jsonValue.ts", []],
      ["foundation/json/jsonValue.test.ts", ["foundation/model/record.ts", "foundation/testing/hostScript.ts"]],
      ["foundation/model/record.ts", ["foundation/json/jsonValue.ts", "foundation/model/types.ts"]],
      ["foundation/testing/hostScript.ts", ["foundation/model/record.ts"]],
      ["home/Home.tsx", ["foundation/model/record.ts", "foundation/testing/hostScript.ts"]],
    ]);
    expect(foundationFolders(layered)).toEqual(new Map([["json", []], ["model", ["json"]], ["testing", ["model"]]]));
    expect(findCycle(foundationFolders(layered))).toBeNull();
    expect(testHelperImports(layered)).toEqual([]);
    const circle = new Map([
      ["foundation/model/record.ts", ["foundation/editor/commentHtml.ts", "foundation/json/jsonValue.ts"]],
      ["foundation/editor/commentHtml.ts", ["foundation/json/jsonValue.ts", "foundation/model/types.ts"]],
      ["foundation/json/jsonValue.ts", ["foundation/testing/hostScript.ts"]],
    ]);
    expect(findCycle(foundationFolders(circle))).toEqual(["model", "editor", "model"]);
    expect(testHelperImports(circle)).toEqual(["foundation/json/jsonValue.ts -> foundation/testing/hostScript.ts"]);
  });

  it("finds a cycle when there is one, and an import across page folders or up from the foundation", () => {
    const circle = new Map([
      ["a.ts", ["b.ts"]],
      ["b.ts", ["c.ts"]],
      ["c.ts", ["a.ts"]],
    ]);
    expect(findCycle(circle)).toEqual(["a.ts", "b.ts", "c.ts", "a.ts"]);
    const layers = new Map([
      ["home/Home.tsx", ["home/homeModel.ts", "foundation/json/jsonValue.ts", "help/HelpPage.tsx"]],
      ["foundation/tools/tool.ts", ["foundation/json/jsonValue.ts", "app/App.tsx", "home/Home.tsx"]],
      ["app/App.tsx", ["home/Home.tsx", "help/HelpPage.tsx", "foundation/tools/tool.ts"]],
    ]);
    expect(upwardImports(layers)).toEqual(["home/Home.tsx -> help/HelpPage.tsx", "foundation/tools/tool.ts -> app/App.tsx", "foundation/tools/tool.ts -> home/Home.tsx"]);
  });
});

// A page changes the session through acts, each one write; the session's raw
// setters stay with the foundation (opening, restoring and importing a session).
const OPERATIONS = readFileSync(join(UI, "foundation/assessment/assessmentOperations.ts"), "utf8");
const RAW_SETTERS = [...OPERATIONS.matchAll(/^\s+(\w+): Setter</gm)].map((match) => match[1] ?? "");

/** Each use of a raw setter in `files` (name and text): the file, the line and the setter. */
function rawSetterUses(files: [file: string, text: string][]): string[] {
  const pattern = new RegExp(`\\b(${RAW_SETTERS.join("|")})\\b`);
  return files.flatMap(([file, text]) =>
    text.split("\n").flatMap((line, index) => {
      const found = pattern.exec(line);
      return found === null ? [] : [`${file}:${index + 1} ${found[1] ?? ""}`];
    }),
  );
}

describe("the session's raw setters", () => {
  const pages = sourceFiles().filter((file) => !isTest(file) && folderOf(file) !== "foundation");

  it("are the session's member setters", () => {
    expect(RAW_SETTERS).toEqual(expect.arrayContaining(["setSharedRubric", "setGradeBook", "setClassList", "setSessionMetadata", "updatePersistentFormData"]));
    expect(RAW_SETTERS).not.toContain("setActiveTab");
  });

  it("are named by no page and not by the application", () => {
    expect(rawSetterUses(pages.map((file) => [file, readFileSync(join(UI, file), "utf8")]))).toEqual([]);
  });

  it("are found where a page names one", () => {
    expect(rawSetterUses([["home/Home.tsx", "const { gradeBook } = session;\nsession.setGradeBook(book);"]])).toEqual(["home/Home.tsx:2 setGradeBook"]);
  });
});

// A user's act runs through the act runner (foundation/assessment/actRunner.ts),
// which writes the work pages hold back before it: no page flushes by hand.
// The close request and the document's actions flush for themselves.
const HAND_FLUSH = /\bflushHeldWork\b/;

/** Each line of `files` (name and text) that flushes held work by hand. */
const handFlushes = (files: [file: string, text: string][]): string[] =>
  files.flatMap(([file, text]) => text.split("\n").flatMap((line, index) => (HAND_FLUSH.test(line) ? [`${file}:${index + 1}`] : [])));

describe("the act runner", () => {
  const pages = sourceFiles().filter((file) => !isTest(file) && isPageFolder(folderOf(file)));

  it("is the only way a page flushes held work before an act", () => {
    expect(handFlushes(pages.map((file) => [file, readFileSync(join(UI, file), "utf8")]))).toEqual([]);
  });

  it("finds a page that flushes by hand", () => {
    expect(handFlushes([["home/Home.tsx", "const go = () => {\n  store.flushHeldWork();\n};"]])).toEqual(["home/Home.tsx:2"]);
  });
});
