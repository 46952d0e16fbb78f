/// <reference types="node" />
// The test runner hands style sheets to tests as empty text, so they are read from disk.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { promptText } from "../controls/promptText";

const sheet = (name: string): string => readFileSync(join(import.meta.dirname, name), "utf8");
const [tokens, components, shell, restyle, prompt] = ["tokens.css", "components.css", "shell.css", "restyle.css", "prompt.css"].map(sheet);

const sheets: HTMLStyleElement[] = [];

beforeEach(() => {
  for (const text of [tokens, components, shell, restyle, prompt]) {
    const style = document.createElement("style");
    style.textContent = text ?? "";
    document.head.append(style);
    sheets.push(style);
  }
});
afterEach(() => {
  for (const sheet of sheets.splice(0)) sheet.remove();
});

const root = document.documentElement;
const token = (name: string, element: Element = root) => getComputedStyle(element).getPropertyValue(name).trim();

function place(html: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  document.body.append(holder);
  return holder.firstElementChild as HTMLElement;
}

describe("the design tokens", () => {
  it('are absent without the root class "desktop"', () => {
    expect(token("--qz-primary")).toBe("");
    expect(token("--qz-sidebar-w")).toBe("");
  });

  it.each([
    ["--qz-navy", "#05325b"],
    ["--qz-primary", "#0b4a85"],
    ["--qz-bg", "#f5f5f3"],
    ["--qz-border-strong", "#d4d1cb"],
    ["--qz-focus", "0 0 0 3px rgba(11, 74, 133, 0.22)"],
    ["--qz-radius-lg", "12px"],
    ["--qz-pagebar-h", "56px"],
    ["--qz-status-h", "26px"],
    ["--qz-sidebar-w", "244px"],
    ["--primary-blue", "#3b82f6"],
    ["--danger-red", "#dc2626"],
  ])("set %s to %s under the desktop class", (name, value) => {
    root.classList.add("desktop");
    expect(token(name).replace(/\s/g, "")).toBe(value.replace(/\s/g, ""));
  });

  it("narrows the sidebar to 60px under sidebar-collapsed, which moves the page bar and the content", () => {
    root.classList.add("desktop", "sidebar-collapsed");
    expect(token("--qz-sidebar-w")).toBe("60px");
    const bar = place('<header class="qz-pagebar"></header>');
    const content = place('<main class="tab-content qz-content"></main>');
    expect(getComputedStyle(bar).left).toBe("var(--qz-sidebar-w)");
    expect(getComputedStyle(content).paddingLeft).toBe("var(--qz-sidebar-w)");
    expect(getComputedStyle(content).transition).toContain("0.15s");
  });

  it("paints the page bar in the opaque page colour, so text scrolled under it never shows through", () => {
    root.classList.add("desktop");
    const bar = getComputedStyle(place('<header class="qz-pagebar"></header>'));
    expect(bar.backgroundColor).toBe("var(--qz-bg)");
    expect(["", "none"]).toContain(bar.getPropertyValue("backdrop-filter"));
  });

  it.each([
    ["assignment", "#157a75"],
    ["rubric", "#6f52ad"],
    ["class", "#2f6db5"],
    ["program", "#8a5a8f"],
    ["saved", "#05325b"],
  ])("gives data-tone %s its tone colour", (tone, colour) => {
    root.classList.add("desktop");
    const icon = place(`<span data-tone="${tone}"></span>`);
    expect(token("--qz-tone", icon)).toBe(colour);
  });
});

describe("the component families", () => {
  it.each([
    ["a switch row", '<div class="qz-switch-row"><div class="qz-switch-row-text">Autosave<small>Not saved yet</small></div></div>'],
    ["a choice of modes", '<label class="qz-autosave-mode"><input type="radio" /><span>Save over the file<small>Like Ctrl+S.</small></span></label>'],
  ])("sets an option's description line under its label in %s", (_case, html) => {
    root.classList.add("desktop");
    const line = getComputedStyle(place(html).querySelector("small") as Element);
    expect({ display: line.display, fontSize: line.fontSize, color: line.color }).toEqual({ display: "block", fontSize: "12px", color: "var(--qz-text-muted)" });
  });
});

describe("the restyling layer", () => {
  it("keeps a sticky header at top 0 below the page bar", () => {
    root.classList.add("desktop");
    const content = place('<main class="qz-content"><div class="sticky top-0"></div></main>');
    expect(getComputedStyle(content.firstElementChild as Element).top).toBe("var(--qz-pagebar-h)");
  });

  it("keeps a primary button with a gradient class primary", () => {
    root.classList.add("desktop");
    const content = place('<main class="qz-content"><button class="qz-btn qz-btn-primary bg-gradient-to-r text-white">Save</button></main>');
    const button = getComputedStyle(content.firstElementChild as Element);
    expect(button.getPropertyValue("background-image")).toBe("none");
    expect(button.color).toBe("rgb(255, 255, 255)");
  });

  it("does not apply without the desktop class", () => {
    const content = place('<main class="qz-content"><div class="sticky top-0"></div></main>');
    expect(getComputedStyle(content.firstElementChild as Element).top).not.toBe("var(--qz-pagebar-h)");
  });
});

it("styles every class of the in-page prompt", () => {
  void promptText("Name:");
  const classes = new Set(
    [...document.querySelectorAll(".win-dialog-overlay, .win-dialog-overlay *")].flatMap((element) => [...element.classList]),
  );
  expect(classes.size).toBeGreaterThan(0);
  for (const name of classes) expect(prompt, name).toContain(`.${name} {`);
  expect(sheet("desktop.css")).toMatch(/@import "\.\/prompt\.css";/);
});
