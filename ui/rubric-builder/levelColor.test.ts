import { describe, expect, it } from "vitest";

import { safeLevelColor } from "./levelColor";

describe("safeLevelColor", () => {
  it.each([
    ["#8e44ad", "#8e44ad"],
    ["#ABC", "#ABC"],
    [" teal ", "teal"],
    ["red; background: url(x)", "#6b7280"],
    ["#12345", "#6b7280"],
    ["rgb(1,2,3)", "#6b7280"],
    [undefined, "#6b7280"],
    [42, "#6b7280"],
  ])("%j gives %j", (color, expected) => expect(safeLevelColor(color)).toBe(expected));
});
