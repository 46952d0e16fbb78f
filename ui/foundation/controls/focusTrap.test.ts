import { afterEach, describe, expect, it } from "vitest";

import { focusableIn, nextTabStop } from "./focusTrap";

afterEach(() => document.body.replaceChildren());

function container(html: string): HTMLElement {
  const element = document.createElement("div");
  element.innerHTML = html;
  document.body.append(element);
  return element;
}

const ids = (elements: readonly (Element | undefined)[]) => elements.map((element) => element?.id);

describe("focusableIn", () => {
  it("lists the stops in document order and leaves out what Tab skips", () => {
    const dialog = container(`
      <button id="a">A</button>
      <button id="off" disabled>Off</button>
      <fieldset disabled><input id="fenced"></fieldset>
      <input id="secret" type="hidden">
      <input id="file" type="file" class="hidden">
      <div hidden><button id="gone">Gone</button></div>
      <div style="display: none"><button id="none">None</button></div>
      <span id="minus" tabindex="-1">Minus</span>
      <a id="plain">No link</a>
      <a id="link" href="#x">Link</a>
      <div id="editor" contenteditable="true"></div>
      <textarea id="text"></textarea>
      <select id="pick"><option>One</option></select>
      <span id="zero" tabindex="0">Zero</span>
    `);
    expect(ids(focusableIn(dialog))).toEqual(["a", "link", "editor", "text", "pick", "zero"]);
  });

  it.each([
    ["stops at the checked radio of a group", "r2", ["before", "r2", "after"]],
    ["stops at the first radio when none is checked", null, ["before", "r1", "after"]],
  ])("%s", (_case, checked, expected) => {
    const dialog = container(`
      <button id="before">Before</button>
      <input id="r1" type="radio" name="mode"><input id="r2" type="radio" name="mode"><input id="r3" type="radio" name="mode">
      <button id="after">After</button>
    `);
    if (checked !== null) (document.getElementById(checked) as HTMLInputElement).checked = true;
    expect(ids(focusableIn(dialog))).toEqual(expected);
  });
});

describe("nextTabStop", () => {
  const stops = () => {
    const dialog = container('<button id="a">A</button><button id="b">B</button><button id="c">C</button>');
    return { items: focusableIn(dialog), byId: (id: string) => document.getElementById(id) };
  };

  it.each([
    ["Tab goes to the next", "a", false, "b"],
    ["Tab from the last goes to the first", "c", false, "a"],
    ["Shift+Tab goes to the one before", "b", true, "a"],
    ["Shift+Tab from the first goes to the last", "a", true, "c"],
    ["Tab from outside goes to the first", null, false, "a"],
    ["Shift+Tab from outside goes to the last", null, true, "c"],
  ])("%s", (_case, from, backwards, to) => {
    const { items, byId } = stops();
    expect(nextTabStop(items, from === null ? document.body : byId(from), backwards)?.id).toBe(to);
  });

  it("has nowhere to go without stops", () => {
    expect(nextTabStop([], document.body, false)).toBeUndefined();
  });
});
