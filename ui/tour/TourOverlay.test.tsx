import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { TourOverlay } from "./TourOverlay";

// A window of 1400 × 900 with the frame's markers: the sidebar and its items on the left, the page bar and the status bar.
const RECTS: Record<string, [number, number, number, number]> = {
  sidebar: [0, 0, 244, 874],
  home: [8, 120, 228, 36],
  gradebook: [8, 520, 228, 36],
  pagebar: [244, 0, 1156, 56],
  statusbar: [0, 874, 1400, 26],
};

function frame(): void {
  const markers = Object.keys(RECTS).map((id) => `<div data-tour="${id}"></div>`).join("");
  // Every other page's item is marked but not laid out (no size).
  document.body.insertAdjacentHTML("afterbegin", `<div id="frame">${markers}<div data-tour="calculators"></div><button id="before">Page</button></div>`);
}

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    const box = RECTS[this.getAttribute("data-tour") ?? ""];
    return (box === undefined ? new DOMRect(0, 0, 0, 0) : new DOMRect(...box));
  });
  Object.assign(window, { innerWidth: 1400, innerHeight: 900 });
  frame();
});
afterEach(() => vi.restoreAllMocks());

function open() {
  const onClose = vi.fn();
  const onFinish = vi.fn();
  const user = userEvent.setup();
  const view = render(<TourOverlay onClose={onClose} onFinish={onFinish} />);
  return { onClose, onFinish, user, ...view };
}

const card = () => screen.getByRole("dialog");
const primary = () => card().querySelector<HTMLButtonElement>(".qz-btn-primary")!;
const key = (name: string, init: KeyboardEventInit = {}) => fireEvent.keyDown(window, { key: name, ...init });

describe("TourOverlay", () => {
  it("opens on the welcome card, centred over a dimmed window, with the primary button focused", () => {
    open();
    expect(card()).toHaveClass("qz-tour-card", "is-centred", "is-intro");
    expect(card()).toHaveAccessibleName("Welcome to ScoreHarbour");
    expect(card()).toHaveAccessibleDescription(/A quick look around/);
    expect(document.querySelector(".qz-tour-backdrop")).not.toBeNull();
    expect(document.querySelector(".qz-tour-spot")).toBeNull();
    expect(screen.queryByText(/ of 17/)).toBeNull();
    expect(primary()).toHaveTextContent("Take the tour");
    expect(primary()).toHaveFocus();
    expect(screen.getByText("You can take the tour any time from Help.")).toBeInTheDocument();
  });

  it("walks forward and back through the cards by buttons and arrow keys, lighting up each target", async () => {
    const { user, onFinish } = open();
    await user.click(primary());
    expect(card()).toHaveAttribute("data-step", "sidebar");
    expect(screen.getByText("1 of 17")).toBeInTheDocument();
    expect(card()).toHaveClass("is-right");
    expect(card()).not.toHaveClass("is-intro");
    const spot = document.querySelector<HTMLElement>(".qz-tour-spot")!;
    expect([spot.style.top, spot.style.left, spot.style.width, spot.style.height]).toEqual(["-6px", "-6px", "256px", "886px"]);
    expect(primary()).toHaveFocus();

    key("ArrowRight");
    expect(card()).toHaveAttribute("data-step", "home");
    expect(card().style.getPropertyValue("--qz-tour-arrow")).toBe("122px");
    expect(card().style.left).toBe("252px");
    key("ArrowLeft");
    key("ArrowLeft");
    expect(card()).toHaveAttribute("data-step", "welcome");
    key("ArrowLeft");
    expect(card()).toHaveAttribute("data-step", "welcome");

    for (let step = 0; step < 17; step++) key("ArrowRight");
    expect(card()).toHaveAttribute("data-step", "statusbar");
    expect(screen.getByText("17 of 17")).toBeInTheDocument();
    expect(card()).toHaveClass("is-above");
    expect(card().querySelector<HTMLElement>(".qz-tour-progress-fill")!.style.width).toBe("100%");

    await user.click(primary());
    expect(card()).toHaveAttribute("data-step", "finish");
    expect(primary()).toHaveTextContent("Go to Home");
    expect(screen.queryByRole("button", { name: "Skip tour" })).toBeNull();
    expect(screen.getByRole("button", { name: "Back" })).toBeInTheDocument();
    key("ArrowRight");
    expect(onFinish).toHaveBeenCalledTimes(1);
  });

  it("centres the card for a target that is not laid out, and still counts it", () => {
    open();
    for (let step = 0; step < 12; step++) key("ArrowRight");
    expect(card()).toHaveAttribute("data-step", "calculators");
    expect(card()).toHaveClass("is-centred");
    expect(document.querySelector(".qz-tour-backdrop")).not.toBeNull();
    expect(screen.getByText("12 of 17")).toBeInTheDocument();
  });

  it("moves the lit box and the card when the window is resized", () => {
    open();
    key("ArrowRight");
    key("ArrowRight");
    RECTS.home = [8, 600, 228, 36];
    act(() => {
      window.dispatchEvent(new Event("resize"));
    });
    expect(document.querySelector<HTMLElement>(".qz-tour-spot")!.style.top).toBe("594px");
    expect(card().style.top).toBe("488px");
    RECTS.home = [8, 120, 228, 36];
  });

  it.each([
    ["Not now", () => screen.getByRole("button", { name: "Not now" })],
    ["the close button", () => screen.getByRole("button", { name: "Close the tour" })],
  ])("closes from %s", async (_, button) => {
    const { user, onClose, onFinish } = open();
    expect(screen.getByRole("button", { name: "Close the tour" })).toHaveAttribute("title", "Close the tour (Esc)");
    await user.click(button());
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onFinish).not.toHaveBeenCalled();
  });

  it("closes on Escape and from Skip tour, and gives the focus back when it goes away", async () => {
    const before = document.getElementById("before")!;
    before.focus();
    const { user, onClose, unmount } = open();
    expect(before).not.toHaveFocus();
    key("Escape");
    expect(onClose).toHaveBeenCalledTimes(1);
    key("ArrowRight");
    await user.click(screen.getByRole("button", { name: "Skip tour" }));
    expect(onClose).toHaveBeenCalledTimes(2);
    unmount();
    expect(before).toHaveFocus();
  });

  it("keeps Tab and Shift+Tab among the card's buttons, wrapping at both ends", () => {
    open();
    key("ArrowRight");
    const names = () => (document.activeElement as HTMLElement).textContent || document.activeElement?.getAttribute("aria-label");
    expect(names()).toBe("Next");
    key("Tab");
    expect(names()).toBe("Close the tour");
    key("Tab");
    expect(names()).toBe("Skip tour");
    key("Tab", { shiftKey: true });
    key("Tab", { shiftKey: true });
    expect(names()).toBe("Next");
    document.getElementById("before")!.focus();
    key("Tab", { shiftKey: true });
    expect(names()).toBe("Next");
    document.getElementById("before")!.focus();
    key("Tab");
    expect(names()).toBe("Close the tour");
  });

  it("stops clicks on the dimmed window from reaching the page", async () => {
    const pageClick = vi.fn();
    document.getElementById("before")!.addEventListener("click", pageClick);
    const { user } = open();
    await user.click(document.querySelector(".qz-tour")!);
    expect(card()).toHaveAttribute("data-step", "welcome");
    expect(pageClick).not.toHaveBeenCalled();
  });
});
