import { describe, expect, it, vi } from "vitest";

import { uniqueCriterionIds } from "./criterionIds";

describe("uniqueCriterionIds", () => {
  it("keeps unique ids, names missing ones by position and suffixes repeats", () => {
    const result = uniqueCriterionIds([{ id: "a" }, { id: "a" }, {}]);
    expect(result[0]?.id).toBe("a");
    expect(result[1]?.id).toMatch(/^a_[0-9a-z]{4}$/);
    expect(result[2]?.id).toBe("criterion_2");
  });

  it.each([
    ["blanks around an id are removed", [{ id: "  x  " }], ["x"]],
    ["a blank id counts as none", [{ id: "   " }], ["criterion_0"]],
    ["a numeric id is kept as text", [{ id: 7 }], ["7"]],
    ["an id that is not text or a number counts as none", [{ id: { nested: true } }, { id: null }], ["criterion_0", "criterion_1"]],
    ["a trimmed id that repeats a later-named default", [{}, { id: " criterion_0 " }], ["criterion_0", "criterion_0_0000"]],
  ])("%s", (_case, criteria: object[], ids) => {
    vi.spyOn(Math, "random").mockReturnValue(0);
    expect(uniqueCriterionIds(criteria).map((criterion) => criterion.id)).toEqual(ids);
  });

  it("appends again while the suffixed id is still taken", () => {
    vi.spyOn(Math, "random").mockReturnValue(0);
    const ids = uniqueCriterionIds([{ id: "a" }, { id: "a_0000" }, { id: "a" }]).map((criterion) => criterion.id);
    expect(ids).toEqual(["a", "a_0000", "a_0000_0000"]);
  });

  it("copies each criterion and leaves the input alone", () => {
    const input = [{ id: "a", name: "Clarity", levels: { top: { description: "x" } } }, { id: "a", name: "Depth" }];
    const result = uniqueCriterionIds(input);
    expect(result[0]).not.toBe(input[0]);
    expect(result[0]).toEqual(input[0]);
    expect(result[1]?.name).toBe("Depth");
    expect(input[1]?.id).toBe("a");
  });
});
