import { describe, expect, it } from "vitest";

import { relativeTime } from "./relativeTime";

describe("relativeTime", () => {
  const now = new Date(2031, 2, 10, 15, 0, 0);
  const ago = (ms: number) => new Date(now.getTime() - ms);
  it.each([
    ["no time", null, ""],
    ["30 seconds ago", ago(30_000), "just now"],
    ["5 minutes ago", ago(5 * 60_000), "5 min ago"],
    ["90 minutes ago on the same day", ago(90 * 60_000), "2 h ago"],
    ["the previous day", new Date(2031, 2, 9, 20, 0, 0), "yesterday"],
    ["earlier this year", new Date(2031, 1, 5, 9, 0, 0), "Feb 5"],
    ["another year", new Date(2024, 2, 5, 9, 0, 0), "Mar 5, 2024"],
  ])("%s", (_case, time, text) => {
    expect(relativeTime(time, now)).toBe(text);
  });
});
