import { describe, expect, it } from "vitest";

import { escapedText } from "./escapedText";

describe("escapedText", () => {
  it.each<[unknown, string]>([
    [`<b class="x">Tom & Jerry's</b>`, "&lt;b class=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/b&gt;"],
    [" Lab 2 ", " Lab 2 "],
    [7.5, "7.5"],
    [Number.NaN, ""],
    [null, ""],
    [undefined, ""],
    [{ toString: () => "<x>" }, ""],
  ])("writes %j as %j", (value, markup) => {
    expect(escapedText(value)).toBe(markup);
  });
});
