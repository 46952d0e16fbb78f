/// <reference types="node" />
// The test runner hands style sheets to tests as empty text, so they are read from disk.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { afterEach, expect, it } from "vitest";

const sheet = (name: string): string => readFileSync(join(import.meta.dirname, name), "utf8");

function withSheets(names: string[], html: string): HTMLElement {
  for (const name of names) {
    const style = document.createElement("style");
    style.textContent = sheet(name);
    document.head.append(style);
  }
  const holder = document.createElement("div");
  holder.innerHTML = html;
  document.body.append(holder);
  return holder.firstElementChild as HTMLElement;
}

afterEach(() => {
  document.head.querySelectorAll("style").forEach((style) => style.remove());
});

it("loads the controls' and the editor's sheets with the design system", () => {
  expect(sheet("desktop.css")).toMatch(/@import "\.\/controls\.css";[\s\S]*@import "\.\/editor\.css";/);
});

it("lays out the bulk bar under the desktop class only", () => {
  const bar = withSheets(["components.css", "controls.css"], '<section class="qz-bulk"><div class="qz-bulk-apply"></div></section>').firstElementChild as Element;
  expect(getComputedStyle(bar).display).not.toBe("flex");
  document.documentElement.classList.add("desktop");
  expect(getComputedStyle(bar).display).toBe("flex");
  expect(getComputedStyle(bar).borderTop).toBe("1px solid rgb(240, 238, 234)");
});

it("keeps the library table's footer sticky under its border, its parts in a wrapping row", () => {
  const foot = withSheets(["components.css", "controls.css"], '<section class="qz-bulk"><div class="qz-bulk-foot"></div></section>').firstElementChild as Element;
  document.documentElement.classList.add("desktop");
  expect(getComputedStyle(foot)).toMatchObject({ position: "sticky", display: "flex", flexWrap: "wrap", borderTop: "1px solid rgb(230, 228, 223)" });
});

it.each([
  ['<div class="rich-text-editor"><button class="rich-text-button is-active"></button></div>', "backgroundColor", "rgb(219, 234, 254)"],
  ['<div class="rich-text-editor"><button class="rich-text-button" disabled></button></div>', "cursor", "not-allowed"],
  ['<div class="rich-text-editor"><div class="ProseMirror"><a href="https://example.edu">x</a></div></div>', "color", "rgb(37, 99, 235)"],
])("styles the editor: %s", (html, property, value) => {
  const element = withSheets(["editor.css"], html).querySelector("button, a") as Element;
  expect(getComputedStyle(element)[property as "color"]).toBe(value);
});

it("marks a typed date left incomplete, and shows its note under it", () => {
  document.documentElement.classList.add("desktop");
  const field = withSheets(
    ["tokens.css", "components.css", "controls.css"],
    '<span class="qz-bulk-input-wrap"><input class="qz-typed-date qz-input" aria-invalid="true"><span class="qz-typed-date-note">Incomplete date: kept empty</span></span>',
  );
  const input = field.querySelector("input") as Element;
  expect(getComputedStyle(input).borderColor).toBe("rgb(196, 49, 75)");
  expect(getComputedStyle(field.querySelector(".qz-typed-date-note") as Element)).toMatchObject({ display: "block", color: "rgb(196, 49, 75)" });
  expect(getComputedStyle(field).flexWrap).toBe("wrap");
});
