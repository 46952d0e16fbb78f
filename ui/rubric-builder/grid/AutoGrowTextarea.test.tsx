import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { AutoGrowTextarea } from "./AutoGrowTextarea";

/** The field, with a text height of 20 px a line of ten letters, and the heights its style was given. */
function fieldShowing(value: string) {
  const shown = render(<AutoGrowTextarea value="" label="Cell" onChange={() => undefined} />);
  const area = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Cell" });
  Object.defineProperty(area, "scrollHeight", { get: () => 20 * Math.max(1, Math.ceil(area.value.length / 10)) });
  const heights: string[] = [];
  const style = area.style;
  Object.defineProperty(style, "height", {
    get: () => style.getPropertyValue("height"),
    set: (height: string) => {
      heights.push(height);
      style.setProperty("height", height);
    },
  });
  const show = (text: string): void => shown.rerender(<AutoGrowTextarea value={text} label="Cell" onChange={() => undefined} />);
  show(value);
  return { area, heights, show };
}

describe("AutoGrowTextarea", () => {
  it("grows with a longer text without falling first, and falls to fit a shorter one", () => {
    const { area, heights, show } = fieldShowing("a".repeat(10));
    expect(area.style.height).toBe("22px");

    heights.length = 0;
    show("a".repeat(11));
    show("a".repeat(25));
    expect(heights).toEqual(["42px", "62px"]);

    // A letter that needs no new line leaves the height alone.
    heights.length = 0;
    show("a".repeat(26));
    expect(heights).toEqual([]);

    show("a".repeat(5));
    expect(heights).toEqual(["auto", "22px"]);

    // Longer, but on fewer lines: a text put in from elsewhere.
    show("a\nb\nc");
    heights.length = 0;
    show("abcdefgh");
    expect(heights).toEqual(["auto", "22px"]);
  });
});
