/// <reference types="node" />
// The test runner hands style sheets to tests as empty text, so they are read from disk.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { afterEach, expect, it } from "vitest";

import { blended, colourOf, contrastRatio, customProperties } from "../foundation/testing/contrast";

const read = (...path: string[]): string => readFileSync(join(import.meta.dirname, ...path), "utf8");
const tokens = customProperties(read("..", "foundation", "styles", "tokens.css"));
const WHITE = colourOf("#ffffff");

afterEach(() => {
  document.head.replaceChildren();
  document.body.replaceChildren();
});

it.each([
  ["its name", "strong"],
  ["its note", ".pm-note"],
])("an inactive policy in the list shows %s at 4.5:1 or more on the list's white", (_part, css) => {
  const style = document.createElement("style");
  style.textContent = read("policyManager.css");
  document.head.append(style);
  document.body.innerHTML = '<button class="pm-item pm-inactive"><strong>Old scale</strong><span class="pm-note">Inactive</span></button>';
  const item = document.querySelector(".pm-item")!;
  const part = document.querySelector(css)!;
  const shown = blended(colourOf(getComputedStyle(part).color, tokens), WHITE, Number(getComputedStyle(item).opacity));
  expect(contrastRatio(shown, WHITE)).toBeGreaterThanOrEqual(4.5);
});
