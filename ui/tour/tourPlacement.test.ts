import { afterEach, describe, expect, it, vi } from "vitest";

import { findTourTarget, placeTourCard, spotOf, type TourRect } from "./tourPlacement";

const rect = (left: number, top: number, width: number, height: number): TourRect => ({ left, top, width, height });

describe("placeTourCard", () => {
  // Window 1400 × 900, card 380 × 260 unless the case says otherwise.
  it.each([
    ["no target: centred", null, 380, 260, 1400, 900, null],
    ["a sidebar item: on its right, centred on it", rect(8, 200, 228, 36), 380, 260, 1400, 900, { side: "right", top: 88, left: 252, arrow: 130 }],
    ["the whole sidebar: on its right, kept 16 px from the top", rect(0, 0, 244, 900), 380, 260, 1400, 900, { side: "right", top: 320, left: 260, arrow: 130 }],
    ["an item near the top: the card is held 16 px from the edge", rect(8, 10, 228, 30), 380, 260, 1400, 900, { side: "right", top: 16, left: 252, arrow: 9 }],
    ["the page bar: below it", rect(244, 0, 1156, 56), 380, 260, 1400, 900, { side: "below", top: 72, left: 632, arrow: 190 }],
    ["the status bar: above it", rect(0, 874, 1400, 26), 380, 260, 1400, 900, { side: "above", top: 598, left: 510, arrow: 190 }],
    ["a wide target at the right edge: the arrow stays 24 px from the corner", rect(800, 0, 1200, 40), 380, 260, 1400, 900, { side: "below", top: 56, left: 1004, arrow: 356 }],
    ["too little room on every side: centred", rect(0, 200, 1000, 400), 380, 260, 1024, 700, null],
  ])("%s", (_, target, width, height, windowWidth, windowHeight, expected) => {
    expect(placeTourCard(target, width, height, windowWidth, windowHeight)).toEqual(expected);
  });

  it("puts a narrow target's card below when the right side has no room", () => {
    expect(placeTourCard(rect(900, 100, 200, 40), 380, 260, 1200, 900)).toEqual({ side: "below", top: 156, left: 804, arrow: 196 });
  });
});

describe("spotOf and findTourTarget", () => {
  afterEach(() => vi.restoreAllMocks());

  it("grows the lit box by 6 px on every side", () => {
    expect(spotOf(rect(10, 20, 100, 40))).toEqual(rect(4, 14, 112, 52));
  });

  it("finds the first marked element, scrolls it into view and gives null for one that is missing or has no size", () => {
    document.body.innerHTML = '<nav data-tour="sidebar"></nav><nav data-tour="sidebar"></nav><div data-tour="hidden"></div>';
    const [first] = document.querySelectorAll("[data-tour]");
    const scroll = vi.fn();
    Element.prototype.scrollIntoView = scroll;
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
      return (this === first ? new DOMRect(0, 0, 244, 900) : new DOMRect(0, 0, 0, 0));
    });
    expect(findTourTarget("sidebar")).toEqual(rect(0, 0, 244, 900));
    expect(scroll).toHaveBeenCalledWith({ block: "nearest", inline: "nearest" });
    expect(findTourTarget("hidden")).toBeNull();
    expect(findTourTarget("nowhere")).toBeNull();
    expect(findTourTarget(undefined)).toBeNull();
  });
});
