import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import {
  BLOCKED_KEY_RULES,
  ZOOM_STEP_INTERVAL_MS,
  attachInputGuards,
  hasTextSelection,
  isBlockedKey,
  isEditableTarget,
  type KeyPress,
} from "./inputGuards";

type Modifiers = Partial<Omit<KeyPress, "key">>;
const press = (key: string, modifiers: Modifiers = {}): KeyPress => ({
  key,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  ...modifiers,
});

const ctrl: Modifiers = { ctrlKey: true };
const ctrlShift: Modifiers = { ctrlKey: true, shiftKey: true };
const ctrlAlt: Modifiers = { ctrlKey: true, altKey: true };
const alt: Modifiers = { altKey: true };

function place(html: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  document.body.append(holder);
  return holder;
}

describe("BLOCKED_KEY_RULES", () => {
  it("holds six rules", () => {
    expect(BLOCKED_KEY_RULES.map((rule) => rule.name)).toHaveLength(6);
  });

  // [what, the press, blocked outside fields, blocked inside fields]
  it.each<[string, KeyPress, boolean, boolean]>([
    ["F5", press("F5"), true, true],
    ["Ctrl+F5", press("F5", ctrl), true, true],
    ...["r", "R", "p", "P", "u", "U", "g", "G"].map((key): [string, KeyPress, boolean, boolean] => [`Ctrl+${key}`, press(key, ctrl), true, true]),
    ["Ctrl+Shift+R", press("R", ctrlShift), true, true],
    ["Ctrl+Shift+P", press("P", ctrlShift), true, true],
    ["Ctrl+Alt+R (AltGr)", press("r", ctrlAlt), false, false],
    ["Ctrl+Alt+G (AltGr)", press("G", ctrlAlt), false, false],
    ["R alone", press("r"), false, false],
    ...["I", "J", "C", "i", "j", "c"].map((key): [string, KeyPress, boolean, boolean] => [`Ctrl+Shift+${key}`, press(key, ctrlShift), true, false]),
    ["Ctrl+Shift+Alt+I", press("I", { ...ctrlShift, altKey: true }), true, false],
    ["Ctrl+C (copy)", press("c", ctrl), false, false],
    ["Ctrl+I (italic)", press("i", ctrl), false, false],
    ["Shift+C", press("C", { shiftKey: true }), false, false],
    ["Alt+Left", press("ArrowLeft", alt), true, true],
    ["Alt+Right", press("ArrowRight", alt), true, true],
    ["Alt+Home", press("Home", alt), true, true],
    ["Home alone", press("Home"), false, false],
    ["Left alone", press("ArrowLeft"), false, false],
    ["Alt alone", press("Alt", alt), false, false],
    ["Ctrl+Left (word left)", press("ArrowLeft", ctrl), false, false],
    ["BrowserBack", press("BrowserBack"), true, true],
    ["BrowserForward", press("BrowserForward"), true, true],
    ["BrowserRefresh", press("BrowserRefresh"), true, true],
    ["BrowserHome", press("BrowserHome"), true, true],
    ["F3", press("F3"), true, true],
    ["F7", press("F7"), true, true],
    ["F12", press("F12"), true, true],
    ["Shift+F12", press("F12", { shiftKey: true }), true, true],
    ["F1 (help, the menu's)", press("F1"), false, false],
    ["F11 (full screen, the menu's)", press("F11"), false, false],
    ["Ctrl+S (the menu's)", press("s", ctrl), false, false],
    ["Ctrl+Shift+H (the menu's)", press("H", ctrlShift), false, false],
    ["Ctrl+= (zoom, the menu's)", press("=", ctrl), false, false],
    ["Ctrl+Z (undo)", press("z", ctrl), false, false],
  ])("%s: blocked outside fields %s, inside fields %s", (_what, keyPress, outside, inside) => {
    expect(isBlockedKey(keyPress, false)).toBe(outside);
    expect(isBlockedKey(keyPress, true)).toBe(inside);
  });
});

describe("isEditableTarget", () => {
  it.each([
    ['<input id="t">', true],
    ['<input id="t" type="checkbox">', true],
    ['<textarea id="t"></textarea>', true],
    ['<select id="t"><option>A</option></select>', true],
    ['<div contenteditable=""><p id="t">text</p></div>', true],
    ['<div contenteditable="true"><p><b id="t">deep</b></p></div>', true],
    ['<div contenteditable="TRUE"><span id="t">x</span></div>', true],
    ['<div contenteditable="false"><span id="t">x</span></div>', false],
    ['<div contenteditable="true"><div contenteditable="false"><span id="t">x</span></div></div>', true],
    ['<button id="t">Save</button>', false],
    ['<p id="t">plain text</p>', false],
    ['<label id="t">Name</label>', false],
  ])("%s gives %s", (html, expected) => {
    const holder = place(html);
    expect(isEditableTarget(holder.querySelector("#t"))).toBe(expected);
  });

  it("takes a text node by its element, and refuses what is not a node", () => {
    const holder = place('<div contenteditable="true">words</div><p>other</p>');
    const editableText = holder.querySelector("div")?.firstChild ?? null;
    const plainText = holder.querySelector("p")?.firstChild ?? null;
    expect(isEditableTarget(editableText)).toBe(true);
    expect(isEditableTarget(plainText)).toBe(false);
    expect(isEditableTarget(null)).toBe(false);
    expect(isEditableTarget(window)).toBe(false);
  });
});

describe("hasTextSelection", () => {
  function select(node: Node, start: number, end: number): void {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end);
    const selection = document.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
  }
  afterEach(() => document.getSelection()?.removeAllRanges());

  it.each([
    ["nothing selected", null, false],
    ["a collapsed selection (a caret)", [3, 3], false],
    ["only blanks", [5, 8], false],
    ["a word", [0, 5], true],
    ["a word with blanks around it", [4, 13], true],
  ] as const)("%s gives %s", (_what, span, expected) => {
    const holder = place("<p>Hello   world, again</p>");
    const text = holder.querySelector("p")?.firstChild;
    if (span !== null && text) select(text, span[0], span[1]);
    expect(hasTextSelection()).toBe(expected);
  });
});

describe("attachInputGuards", () => {
  let detach: () => void = () => {};
  const stepZoom = vi.fn();

  beforeEach(() => {
    vi.useFakeTimers({ now: 1_000_000 });
    stepZoom.mockClear();
    detach = attachInputGuards(window, { stepZoom });
  });
  afterEach(() => {
    detach();
    document.getSelection()?.removeAllRanges();
    vi.useRealTimers();
  });

  /** Dispatches the event and tells whether the default was prevented. */
  const prevented = (target: EventTarget, event: Event): boolean => !target.dispatchEvent(event);

  const rightClick = (target: Element): boolean =>
    prevented(target, new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 }));

  describe("the context menu", () => {
    it("opens on fields and editable text, and nowhere else", () => {
      const holder = place('<p id="plain">Page text</p><input id="field"><div contenteditable="true"><p id="rich">notes</p></div>');
      expect(rightClick(holder.querySelector("#plain")!)).toBe(true);
      expect(rightClick(holder.querySelector("#field")!)).toBe(false);
      expect(rightClick(holder.querySelector("#rich")!)).toBe(false);
      expect(rightClick(document.body)).toBe(true);
    });

    it("opens on a page with selected text, but not when only blanks are selected", () => {
      const holder = place("<p>Some   words</p>");
      const paragraph = holder.querySelector("p")!;
      const text = paragraph.firstChild!;
      const range = document.createRange();

      range.setStart(text, 4);
      range.setEnd(text, 7);
      document.getSelection()?.addRange(range);
      expect(rightClick(paragraph)).toBe(true);

      range.setStart(text, 0);
      range.setEnd(text, 4);
      expect(rightClick(paragraph)).toBe(false);
    });
  });

  describe("keys", () => {
    const keyDown = (key: string, modifiers: Modifiers = {}) =>
      new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...modifiers });

    it("prevents the default of a blocked key before the page's handlers run, and still lets them see it", () => {
      const holder = place('<button id="b">x</button>');
      const button = holder.querySelector("#b")!;
      const seen: { key: string; prevented: boolean }[] = [];
      button.addEventListener("keydown", (event) => {
        seen.push({ key: (event as KeyboardEvent).key, prevented: event.defaultPrevented });
      });

      expect(prevented(button, keyDown("F5"))).toBe(true);
      expect(prevented(button, keyDown("s", ctrl))).toBe(false);
      expect(seen).toEqual([
        { key: "F5", prevented: true },
        { key: "s", prevented: false },
      ]);
    });

    it("lets the developer-tool keys through in fields, but not print", () => {
      const holder = place('<textarea id="notes"></textarea><p id="page">text</p>');
      const notes = holder.querySelector("#notes")!;
      const page = holder.querySelector("#page")!;
      expect(prevented(notes, keyDown("I", ctrlShift))).toBe(false);
      expect(prevented(page, keyDown("I", ctrlShift))).toBe(true);
      expect(prevented(notes, keyDown("p", ctrl))).toBe(true);
    });
  });

  describe("Ctrl + wheel", () => {
    const wheel = (deltaY: number, ctrlKey = true): WheelEvent => new WheelEvent("wheel", { deltaY, ctrlKey, bubbles: true, cancelable: true });

    it("leaves a wheel without Ctrl alone", () => {
      expect(prevented(window, wheel(-100, false))).toBe(false);
      expect(stepZoom).not.toHaveBeenCalled();
    });

    it("always prevents the web view's own zoom, and steps in for a turn away from the user and out otherwise", () => {
      expect(prevented(window, wheel(-100))).toBe(true);
      vi.advanceTimersByTime(ZOOM_STEP_INTERVAL_MS);
      expect(prevented(window, wheel(100))).toBe(true);
      vi.advanceTimersByTime(ZOOM_STEP_INTERVAL_MS);
      // A Ctrl + horizontal scroll has no vertical delta: it zooms out.
      expect(prevented(window, wheel(0))).toBe(true);
      expect(stepZoom.mock.calls).toEqual([[1], [-1], [-1]]);
    });

    it("gives one step for ten notches within 100 ms, dropping the rest rather than queueing them", () => {
      for (let notch = 0; notch < 10; notch++) {
        expect(prevented(window, wheel(-100))).toBe(true);
        vi.advanceTimersByTime(10);
      }
      vi.advanceTimersByTime(1000);
      expect(stepZoom).toHaveBeenCalledTimes(1);
    });

    it("turned steadily, steps at most once per 120 ms, measured from the last step sent", () => {
      // A notch every 50 ms for one second: sent at 0, 150, 300, ... 900.
      for (let at = 0; at <= 1000; at += 50) {
        window.dispatchEvent(wheel(-100));
        vi.advanceTimersByTime(50);
      }
      expect(stepZoom).toHaveBeenCalledTimes(7);

      stepZoom.mockClear();
      vi.advanceTimersByTime(500);
      window.dispatchEvent(wheel(-100));
      vi.advanceTimersByTime(ZOOM_STEP_INTERVAL_MS - 1);
      window.dispatchEvent(wheel(-100));
      vi.advanceTimersByTime(1);
      window.dispatchEvent(wheel(-100));
      expect(stepZoom).toHaveBeenCalledTimes(2);
    });
  });

  describe("dropped files", () => {
    const drag = (type: "dragover" | "drop"): DragEvent => {
      const event = new Event(type, { bubbles: true, cancelable: true }) as DragEvent;
      const dataTransfer = { dropEffect: "copy" };
      Object.defineProperty(event, "dataTransfer", { value: dataTransfer });
      return event;
    };

    it("outside a drop zone: the drop is refused, and the cursor shows that nothing can land", () => {
      const holder = place("<p>page</p>");
      const over = drag("dragover");
      expect(prevented(holder, over)).toBe(true);
      expect(over.dataTransfer?.dropEffect).toBe("none");
      expect(prevented(holder, drag("drop"))).toBe(true);
    });

    it("inside a drop zone that accepts: the zone's own drop effect and drop stand", () => {
      const holder = place('<div id="zone">drop here</div>');
      const zone = holder.querySelector("#zone")!;
      const received: string[] = [];
      zone.addEventListener("dragover", (event) => {
        event.preventDefault();
        (event as DragEvent).dataTransfer!.dropEffect = "copy";
      });
      zone.addEventListener("drop", (event) => {
        event.preventDefault();
        received.push("file");
      });

      const over = drag("dragover");
      zone.dispatchEvent(over);
      expect(over.dataTransfer?.dropEffect).toBe("copy");
      zone.dispatchEvent(drag("drop"));
      expect(received).toEqual(["file"]);
    });
  });
});
