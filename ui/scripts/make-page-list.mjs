// Makes foundation/tools/pageList.ts from config/pages.json, the one list of
// the pages that the host's View menu is also made from.
//
//   node scripts/make-page-list.mjs            writes the module
//   node scripts/make-page-list.mjs --check    fails while the module differs
//
// The module is committed, so the interface builds and type-checks without
// running this; a test runs the check.

import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const uiDir = join(dirname(fileURLToPath(import.meta.url)), "..");
const source = join(uiDir, "..", "config", "pages.json");
const target = join(uiDir, "foundation", "tools", "pageList.ts");

const ID = /^[a-z][a-z0-9-]*$/;

function fail(message) {
  throw new Error(`config/pages.json: ${message}`);
}

/** The declared lists, checked: known fields, unique ids, known groups, one page outside the groups first. */
function readPageList(text) {
  const { groups, pages, hidden } = JSON.parse(text);
  if (!Array.isArray(groups) || !Array.isArray(pages) || !Array.isArray(hidden)) fail('needs "groups", "pages" and "hidden" lists');
  const ids = new Set();
  const fresh = (id) => {
    if (typeof id !== "string" || !ID.test(id)) fail(`${JSON.stringify(id)} is no page or group id`);
    if (ids.has(id)) fail(`${id} is declared twice`);
    ids.add(id);
    return id;
  };
  const groupIds = groups.map((group) => fresh(group.id));
  const list = pages.map((page, index) => {
    const { id, title, menuTitle, key, group, ...rest } = page;
    if (Object.keys(rest).length > 0) fail(`${id} has unknown fields ${Object.keys(rest).join(", ")}`);
    if (typeof title !== "string" || title === "") fail(`${id} has no title`);
    if (group === undefined && index !== 0) fail(`${id}: only the first page stands outside the groups`);
    if (group !== undefined && !groupIds.includes(group)) fail(`${id} names the unknown group ${group}`);
    if (menuTitle !== undefined && typeof menuTitle !== "string") fail(`${id} has a menu title that is no text`);
    if (key !== undefined && typeof key !== "string") fail(`${id} has a key that is no text`);
    return { id: fresh(id), title, key: key ?? null, group: group ?? null };
  });
  if (list[0]?.group !== null) fail("the first page (Home) stands outside the groups");
  return {
    groups: groups.map(({ id, label }) => ({ id, label })),
    pages: list,
    hidden: hidden.map(fresh),
  };
}

const literal = (value) => JSON.stringify(value);
const record = (entry) => `  { ${Object.entries(entry).map(([name, value]) => `${name}: ${literal(value)}`).join(", ")} },`;

function pageListModule({ groups, pages, hidden }) {
  return [
    "// Made by ui/scripts/make-page-list.mjs from config/pages.json; edit that file and run",
    "// `npm run pages` instead.",
    "",
    "export const PAGE_GROUP_LIST = [",
    ...groups.map(record),
    "] as const;",
    "",
    "/** Home first, then the sidebar's pages in order; `key` is the window menu's accelerator. */",
    "export const PAGE_LIST = [",
    ...pages.map(record),
    "] as const;",
    "",
    "/** Pages reachable by their id but never listed. */",
    `export const HIDDEN_PAGE_LIST = [${hidden.map(literal).join(", ")}] as const;`,
    "",
  ].join("\n");
}

const made = pageListModule(readPageList(readFileSync(source, "utf8")));
if (!process.argv.includes("--check")) {
  writeFileSync(target, made);
} else if (readFileSync(target, "utf8") !== made) {
  console.error("foundation/tools/pageList.ts differs from config/pages.json: run `npm run pages` in ui/.");
  process.exit(1);
}
