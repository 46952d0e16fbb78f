import { describe, expect, it } from "vitest";

import { contentDigest, jsonDigest } from "../session/snapshotDigest";
import { declaredMembers, jsonCopy, jsonText, keptApart, UNKNOWN_MEMBERS, withUnknownMembers, type UnknownMembers } from "./unknownMembers";

interface Item extends UnknownMembers {
  id: string;
  name?: string;
}

const ITEM = declaredMembers<Item>()("id", "name");

describe("unknown members", () => {
  it("are moved apart in their order, the declared ones keep theirs, and the writer puts them back after", () => {
    const source = { note: "n", id: "a", extra: { deep: [1] }, name: "A" };
    const read = keptApart(source as Item, ITEM);
    expect(Object.keys(read)).toEqual(["id", "name"]);
    expect(read[UNKNOWN_MEMBERS]).toEqual({ note: "n", extra: { deep: [1] } });
    expect(jsonText({ list: [read] })).toBe('{"list":[{"id":"a","name":"A","note":"n","extra":{"deep":[1]}}]}');
    expect(withUnknownMembers(read)).toEqual({ id: "a", name: "A", note: "n", extra: { deep: [1] } });
  });

  it("leave a record of declared members as it is, and join those already apart when read again", () => {
    const plain: Item = { id: "a" };
    expect(keptApart(plain, ITEM)).toBe(plain);
    const once = keptApart({ id: "a", one: 1 } as Item, ITEM);
    expect(keptApart(once, ITEM)).toBe(once);
    const more = keptApart({ ...once, two: 2 } as Item, ITEM);
    expect(more[UNKNOWN_MEMBERS]).toEqual({ one: 1, two: 2 });
  });

  it("keep a member named like a prototype as a member", () => {
    const read = keptApart(JSON.parse('{"id":"a","__proto__":{"x":1}}') as Item, ITEM);
    expect(Object.getPrototypeOf(read)).toBe(Object.prototype);
    expect(jsonText(read)).toBe('{"id":"a","__proto__":{"x":1}}');
  });

  it("travel through a spread and a deep copy, and count in the change digest", () => {
    const read = keptApart({ id: "a", seat: 4 } as Item, ITEM);
    expect(jsonText({ ...read, name: "B" })).toBe('{"id":"a","name":"B","seat":4}');
    const copy = jsonCopy({ items: [read], gone: undefined, ratio: Number.NaN });
    expect(copy.items[0]).not.toBe(read);
    expect(jsonText(copy)).toBe('{"items":[{"id":"a","seat":4}],"ratio":null}');
    expect(jsonDigest(read)).not.toBe(jsonDigest({ id: "a" }));
    expect(contentDigest(read)).toBe(contentDigest({ seat: 4, id: "a" }));
  });
});
