import { describe, expect, it } from "vitest";

import { idText } from "./fieldReaders";
import { fieldsOf, nonBlankText, nonEmptyText, numberOf, positiveFiniteOr, positiveNumberOf, stringOf, textOf, trimmedText } from "./jsonValue";

describe("the value readers", () => {
  it.each<[unknown, string, string, string, string | null, string | null, string | null]>([
    [" Lab 2 ", " Lab 2 ", "Lab 2", " Lab 2 ", " Lab 2 ", " Lab 2 ", " Lab 2 "],
    ["  ", "  ", "", "  ", "  ", "  ", null],
    ["", "", "", "", null, null, null],
    [7, "7", "7", "", "7", null, null],
    [0, "0", "0", "", "0", null, null],
    [Number.NaN, "", "", "", null, null, null],
    [Number.POSITIVE_INFINITY, "", "", "", null, null, null],
    [true, "", "", "", null, null, null],
    [null, "", "", "", null, null, null],
    [["a"], "", "", "", null, null, null],
  ])(
    "read %j as the text %j, trimmed %j, the string %j, the id %j, the non-empty text %j and the non-blank text %j",
    (value, text, trimmed, string, id, nonEmpty, nonBlank) => {
      expect([textOf(value), trimmedText(value), stringOf(value), idText(value), nonEmptyText(value), nonBlankText(value)]).toEqual([
        text,
        trimmed,
        string,
        id,
        nonEmpty,
        nonBlank,
      ]);
    },
  );

  it.each<[unknown, number | null, number | null, number]>([
    [20, 20, 20, 20],
    [0.5, 0.5, 0.5, 0.5],
    ["20", 20, 20, 100],
    [" 2.5 ", 2.5, 2.5, 100],
    [-3, -3, null, 100],
    ["-3", -3, null, 100],
    [0, 0, null, 100],
    ["0", 0, null, 100],
    ["", null, null, 100],
    ["  ", null, null, 100],
    ["20 points", null, null, 100],
    ["Infinity", null, null, 100],
    [Number.POSITIVE_INFINITY, null, null, 100],
    [Number.NaN, null, null, 100],
    [false, null, null, 100],
    [null, null, null, 100],
  ])("read %j as the number %j, the positive number %j and the positive finite number (else 100) %j", (value, number, positive, positiveFinite) => {
    expect([numberOf(value), positiveNumberOf(value), positiveFiniteOr(value, 100)]).toEqual([number, positive, positiveFinite]);
  });

  it.each<[unknown, Record<string, unknown>]>([
    [{ name: "Lab" }, { name: "Lab" }],
    [{}, {}],
    [null, {}],
    [undefined, {}],
    [["a"], {}],
    ["Lab", {}],
    [3, {}],
  ])("read %j as the fields %j", (value, fields) => {
    expect(fieldsOf(value)).toEqual(fields);
  });

  it("gives an object back as itself", () => {
    const group = { name: "Lab" };
    expect(fieldsOf(group)).toBe(group);
  });

  it("gives the fallback it was handed, null too", () => {
    expect([positiveFiniteOr("20", null), positiveFiniteOr(undefined, 0), positiveFiniteOr(3, null)]).toEqual([null, 0, 3]);
  });
});
