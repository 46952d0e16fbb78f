import { afterEach, describe, expect, it, vi } from "vitest";

import { wrapTabInside } from "./focusTrap";

afterEach(() => document.body.replaceChildren());

function dialog() {
  const container = document.createElement("div");
  container.innerHTML = '<button id="a">A</button><button id="b">B</button><button id="c" disabled>C</button>';
  document.body.append(container);
  return container;
}

describe("wrapTabInside", () => {
  it.each([
    ["Tab from the last goes to the first", "b", false, "a", true],
    ["Shift+Tab from the first goes to the last", "a", true, "b", true],
    ["Tab in between is left to the page", "a", false, "a", false],
  ])("%s", (_case, from, shiftKey, to, prevented) => {
    const container = dialog();
    document.getElementById(from)?.focus();
    const event = { key: "Tab", shiftKey, preventDefault: vi.fn() };
    wrapTabInside(event, container, "button:not(:disabled)");
    expect(document.activeElement?.id).toBe(to);
    expect(event.preventDefault).toHaveBeenCalledTimes(prevented ? 1 : 0);
  });

  it("leaves other keys and a missing container alone", () => {
    const container = dialog();
    document.getElementById("b")?.focus();
    const event = { key: "Enter", shiftKey: false, preventDefault: vi.fn() };
    wrapTabInside(event, container, "button");
    wrapTabInside({ ...event, key: "Tab" }, null, "button");
    expect(document.activeElement?.id).toBe("b");
    expect(event.preventDefault).not.toHaveBeenCalled();
  });
});
