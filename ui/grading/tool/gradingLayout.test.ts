/// <reference types="node" />
// The page's layout rules, read from the style sheet: the test runner does no layout, so the rules that keep
// the score beside the criteria are checked where they are written.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { afterEach, beforeEach, describe, expect, it } from "vitest";

let style: HTMLStyleElement;

beforeEach(() => {
  style = document.createElement("style");
  style.textContent = readFileSync(join(import.meta.dirname, "gradingTool.css"), "utf8");
  document.head.append(style);
});
afterEach(() => style.remove());

// The declarations for `selector` at the top level (`media` undefined) or inside the media rule `media`.
function declarations(selector: string, media?: string): CSSStyleDeclaration | undefined {
  const sheet = style.sheet as CSSStyleSheet;
  const rules = media === undefined ? [...sheet.cssRules] : [...sheet.cssRules].filter((rule) => rule instanceof CSSMediaRule && rule.conditionText === media).flatMap((rule) => [...(rule as CSSMediaRule).cssRules]);
  const found = rules.filter((rule): rule is CSSStyleRule => rule instanceof CSSStyleRule && rule.selectorText.split(",").map((part) => part.trim()).includes(selector));
  return found.at(-1)?.style;
}

const SIDE = ":root.desktop .qz-grading-side";
const HEADER = ":root.desktop .qz-grading-header";
const BODY = ":root.desktop .qz-grading-body";

describe("the Grading Tool's side column", () => {
  it.each([undefined, "(max-width: 1279px)"])("stays beside the criteria and in view below the page bar (%s)", (media) => {
    if (media !== undefined) expect(declarations(BODY, media)?.gridTemplateColumns).toBe("minmax(0, 1fr) 280px");
    // No window down to the smallest size lets it scroll away.
    expect(declarations(SIDE, media)?.position ?? "sticky").toBe("sticky");
    const side = declarations(SIDE);
    expect(side?.position).toBe("sticky");
    expect(side?.top).toContain("var(--qz-pagebar-h)");
    // Below the header, which stays at the top too.
    expect(side?.top).toContain("var(--qz-grading-header-h");
    expect(side?.maxHeight).toContain("var(--qz-grading-header-h");
    // Taller than the window, it scrolls on its own rather than leave its foot out of reach.
    expect(side?.maxHeight).toContain("100vh");
    expect(side?.overflowY).toBe("auto");
  });

  it("goes below the work, scrolling with it, only in a window narrower than the smallest", () => {
    const tiny = "(max-width: 1023px)";
    expect(declarations(BODY, tiny)?.gridTemplateColumns).toBe("minmax(0, 1fr)");
    expect(declarations(SIDE, tiny)?.position).toBe("static");
    expect(declarations(BODY)?.gridTemplateColumns).toBe("minmax(0, 1fr) 340px");
  });
});

describe("the Grading Tool's header", () => {
  it.each([undefined, "(max-width: 1279px)", "(max-width: 1023px)"])("stays at the top below the page bar while the page scrolls (%s)", (media) => {
    expect(declarations(HEADER)?.position).toBe("sticky");
    expect(declarations(HEADER)?.top).toBe("var(--qz-pagebar-h)");
    // No narrower window takes the header out of the top.
    const narrow = declarations(HEADER, media);
    expect(narrow?.position || "sticky").toBe("sticky");
  });

  it("keeps to two rows in a narrow window", () => {
    const narrow = declarations(HEADER, "(max-width: 1279px)");
    expect(narrow?.display).toBe("grid");
    expect(narrow?.gridTemplateAreas.replace(/\s+/g, " ")).toBe('"student actions" "progress column"');
  });
});
