import { screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { writesDuring } from "../../foundation/testing/writesDuring";
import { showShell } from "./shellTestHarness";

const card = () => screen.getByRole("button", { expanded: false, name: /^A1/ });
const panel = () => screen.getByRole("dialog", { name: "Grading session" });
const field = (label: string) => within(panel()).getByLabelText(label);

async function openPanel(options: Parameters<typeof showShell>[0] = {}) {
  const shown = await showShell(options);
  await shown.user.click(card());
  return shown;
}

describe("SessionCard", () => {
  it("shows the short code, the name, the version with the document and its unsaved mark, and the session's tooltip", async () => {
    await showShell({ document: { path: "/docs/B2 - Lab.scoreharbour", name: "B2 - Lab", dirty: true } });
    const button = card();
    expect(within(button).getByText("A1")).toHaveClass("qz-session-code");
    expect(within(button).getByText("Untitled session")).toBeInTheDocument();
    expect(within(button).getByText("v001 \u00b7 B2 - Lab *")).toBeInTheDocument();
    expect(button).toHaveAttribute("title", "A1 - Untitled - v001\n/docs/B2 - Lab.scoreharbour\nClick to edit the session name and version");
  });

  it("opens a panel with the name field focused, and writes each change into the session at once", async () => {
    const { user, session } = await openPanel();
    expect(field("Session name")).toHaveFocus();

    await user.type(field("Session name"), "Biped Jump");
    await user.selectOptions(field("Letter"), "C");
    expect(session().sessionMetadata).toEqual({ assignmentLetter: "C", assignmentNumber: 1, sessionName: "Biped Jump", version: "001" });
    expect(within(panel()).getByText("Exports are named \u201cC1 - Biped Jump - v001\u201d. The version goes up by one after each export.")).toBeInTheDocument();
    const button = screen.getByRole("button", { expanded: true });
    expect(button).toHaveClass("qz-session-card", "is-open");
    expect(within(button).getByText("Biped Jump")).toBeInTheDocument();
  });

  it.each([
    ["", 1],
    ["0", 1],
    ["-3", 1],
    ["12", 12],
  ])("after clearing the number, typing %j stores %d", async (typed, stored) => {
    const { user, session } = await openPanel();
    await user.clear(field("Number"));
    if (typed !== "") await user.type(field("Number"), typed);
    expect(session().sessionMetadata.assignmentNumber).toBe(stored);
    await user.tab();
    expect(field("Number")).toHaveValue(stored);
  });

  it.each([
    ["7", "007"],
    ["abc", "001"],
    ["12345", "123"],
  ])("takes the version %s and pads it to %s when the field is left", async (typed, stored) => {
    const { user, session } = await openPanel();
    await user.clear(field("Version"));
    await user.type(field("Version"), typed);
    expect(session().sessionMetadata.version).toBe(typed.slice(0, 3));
    await user.tab();
    expect(session().sessionMetadata.version).toBe(stored);
  });

  it("turns the session timer on and off, and shows it on the card", async () => {
    const { user, session } = await openPanel();
    const timer = within(panel()).getByRole("switch", { name: "Session timer" });
    expect(timer).toHaveAttribute("aria-checked", "false");
    await user.click(timer);
    expect(session().sessionExpirationEnabled).toBe(true);
    expect(timer).toHaveAttribute("aria-checked", "true");
    expect(timer).toHaveClass("qz-switch", "is-on");
    expect(screen.getByText("v001 \u00b7 Untitled \u00b7 timer on")).toBeInTheDocument();
    await user.click(timer);
    expect(session().sessionExpirationEnabled).toBe(false);
  });

  it("each change of a field or of the timer switch is one write; a field left as it was is none", async () => {
    const { user, store } = await openPanel();
    expect(await writesDuring(store(), () => user.selectOptions(field("Letter"), "C"))).toBe(1);
    expect(await writesDuring(store(), () => user.type(field("Session name"), "B"))).toBe(1);
    expect(await writesDuring(store(), () => user.click(within(panel()).getByRole("switch", { name: "Session timer" })))).toBe(1);
    await user.click(field("Version"));
    expect(await writesDuring(store(), () => user.tab())).toBe(0);
  });

  it("closes on a second click of the card, on Escape and on a press outside, but not on a press inside", async () => {
    const { user } = await openPanel();
    await user.click(within(panel()).getByText("Grading session"));
    expect(panel()).toBeInTheDocument();

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();

    await user.click(card());
    await user.click(screen.getByText("Page home"));
    expect(screen.queryByRole("dialog")).toBeNull();

    await user.click(card());
    await user.click(screen.getByRole("button", { expanded: true }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows only the short code while the sidebar is collapsed", async () => {
    const { user } = await showShell({ settings: { "scoreharbour.sidebarCollapsed": "true" } });
    expect(within(card()).getByText("A1")).toBeInTheDocument();
    expect(within(card()).queryByText("Untitled session")).toBeNull();
    await user.click(card());
    expect(panel()).toBeInTheDocument();
  });
});
