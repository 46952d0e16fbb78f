import { describe, expect, it } from "vitest";

import { criteriaCount, plural, pluralWord } from "./plural";

describe("counted words", () => {
  it.each([
    [0, "0 criteria"],
    [1, "1 criterion"],
    [2, "2 criteria"],
  ])("%i criteria read %j", (count, expected) => {
    expect(criteriaCount(count)).toBe(expected);
  });

  it("adds an s unless the plural is given, and only 1 is singular", () => {
    expect([plural(1, "point"), plural(1.5, "point"), plural(0, "copy", "copies")]).toEqual(["1 point", "1.5 points", "0 copies"]);
    expect(pluralWord(1, "file was", "files were")).toBe("file was");
  });
});
