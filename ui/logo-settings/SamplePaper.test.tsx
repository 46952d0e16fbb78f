import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { paperScale, SamplePaper } from "./SamplePaper";

describe("SamplePaper", () => {
  it.each([
    [1200, 0.85],
    [864, 1 * 0.85],
    [456, 0.5],
  ])("a box %i px wide scales the sheet by %f", (width, scale) => {
    expect(paperScale(width)).toBeCloseTo(scale);
  });

  it("shows the page at 0.6 until the box is measured, in a frame without permissions", () => {
    render(<SamplePaper html="<p>x</p>" />);
    const frame = screen.getByTitle("Sample report");
    expect(frame.style.transform).toBe("scale(0.6)");
    expect(frame.parentElement?.style.height).toBe(`${560 * 0.6 + 48}px`);
    expect(frame).toHaveAttribute("sandbox", "");
  });
});
