import { act, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { getAutosaveSettings, setAutosaveStatus } from "../../foundation/document/autosaveSettings";
import { OPEN_AUTOSAVE_EVENT } from "./AutosaveControl";
import { showShell } from "./shellTestHarness";

const autosaveItem = () => screen.getByRole("status").querySelector<HTMLButtonElement>('[data-tour="autosave"]')!;
const panel = () => screen.getByRole("dialog", { name: "Autosave" });
const FILE = "/home/me/Sessions/B2 - Lab - v004.scoreharbour";

const stored = (settings: object) => ({ "scoreharbour.autosave": JSON.stringify(settings) });

describe("AutosaveControl", () => {
  it("starts off; turned on without a file it waits for the first Save and explains the versions to come", async () => {
    const { user } = await showShell();
    expect(autosaveItem()).toHaveTextContent("Autosave off");
    expect(autosaveItem()).toHaveAttribute("title", "Autosave the session file (File \u25b8 Autosave\u2026)");

    await user.click(autosaveItem());
    expect(autosaveItem()).toHaveClass("is-open");
    const options = within(panel()).getByRole("group");
    expect(options).toBeDisabled();
    expect(within(panel()).getByText("Not saved to a file yet")).toBeInTheDocument();

    await user.click(within(panel()).getByRole("switch", { name: "Autosave" }));
    expect(getAutosaveSettings().enabled).toBe(true);
    expect(options).toBeEnabled();
    expect(autosaveItem()).toHaveTextContent("Autosave waits for first Save");
    expect(within(panel()).getByText("v002, v003\u2026 beside the file. Earlier versions are kept.")).toBeInTheDocument();
    expect(
      within(panel()).getByText("A new session has no file yet. Autosave starts once you save it (File \u25b8 Save, or Save new version on Home)."),
    ).toBeInTheDocument();
  });

  it("with a file names the next version, and stores the interval and the mode chosen", async () => {
    const { user } = await showShell({ settings: stored({ enabled: true, minutes: 10 }), document: { path: FILE, name: "B2 - Lab - v004" } });
    expect(autosaveItem()).toHaveTextContent("Autosave every 10 min");
    expect(autosaveItem().querySelector("svg")).toHaveClass("qz-ok");

    await user.click(autosaveItem());
    expect(within(panel()).getByText("B2 - Lab - v004")).toBeInTheDocument();
    expect(within(panel()).getByText("Next: \u201cB2 - Lab - v005\u201d, beside the file. Earlier versions are kept.")).toBeInTheDocument();
    expect(
      within(panel()).getByText("Only saves when there are unsaved changes. Your work is also kept in Documents/ScoreHarbour all the time."),
    ).toBeInTheDocument();

    await user.selectOptions(within(panel()).getByLabelText("Save"), "every 45 min");
    expect(getAutosaveSettings().minutes).toBe(45);
    expect(autosaveItem()).toHaveTextContent("Autosave every 45 min");

    const modes = within(panel()).getByRole("radiogroup", { name: "Each autosave" });
    expect(within(modes).getByRole("radio", { name: /Save over the file/ })).toBeChecked();
    await user.click(within(modes).getByRole("radio", { name: /Save a new version/ }));
    expect(getAutosaveSettings().mode).toBe("version");
    await user.click(within(modes).getByRole("radio", { name: /Save over the file/ }));
    expect(getAutosaveSettings().mode).toBe("overwrite");
  });

  it("offers a stored interval outside the usual choices in its place", async () => {
    const { user } = await showShell({ settings: stored({ enabled: true, minutes: 90 }), document: { path: FILE } });
    await user.click(autosaveItem());
    const choices = within(within(panel()).getByLabelText("Save")).getAllByRole("option");
    expect(choices.map((choice) => choice.textContent)).toEqual([
      "every minute",
      "every 2 min",
      "every 5 min",
      "every 10 min",
      "every 15 min",
      "every 20 min",
      "every 30 min",
      "every 45 min",
      "every hour",
      "every 90 min",
    ]);
    expect(within(panel()).getByLabelText("Save")).toHaveValue("90");
  });

  it("follows the autosave status: busy while saving, the failure with its cause until the next state", async () => {
    const { user } = await showShell({ settings: stored({ enabled: true, minutes: 120 }), document: { path: FILE } });
    expect(autosaveItem()).toHaveTextContent("Autosave every 2 hours");

    act(() => setAutosaveStatus({ state: "saving", at: null, path: FILE, error: null }));
    expect(autosaveItem()).toHaveTextContent("Autosaving\u2026");
    expect(autosaveItem().querySelector("svg")).toHaveClass("qz-spin");

    act(() => setAutosaveStatus({ state: "error", at: null, path: FILE, error: "Could not write the file: disk full" }));
    expect(autosaveItem()).toHaveTextContent("Autosave failed");
    expect(autosaveItem()).toHaveClass("is-error");
    expect(autosaveItem()).toHaveAttribute("title", "Could not write the file: disk full\nClick to change autosave");
    await user.click(autosaveItem());
    expect(within(panel()).getByText("Last autosave failed: Could not write the file: disk full")).toBeInTheDocument();

    const at = new Date(2031, 2, 4, 15, 7).getTime();
    act(() => setAutosaveStatus({ state: "saved", at, path: FILE, error: null }));
    const time = new Date(at).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
    expect(autosaveItem()).toHaveTextContent(`Autosave every 2 hours \u00b7 last ${time}`);
    expect(autosaveItem()).not.toHaveClass("is-error");
    expect(within(panel()).getByText(new RegExp(`Last autosave ${time}\\.$`))).toBeInTheDocument();
  });

  it("opens on the menu's window event, and closes on Escape and on a press outside", async () => {
    const { user } = await showShell();
    act(() => {
      window.dispatchEvent(new Event(OPEN_AUTOSAVE_EVENT));
    });
    expect(panel()).toBeInTheDocument();
    expect(autosaveItem()).toHaveAttribute("aria-expanded", "true");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();

    await user.click(autosaveItem());
    await user.click(within(panel()).getByText("Autosave the session file"));
    expect(panel()).toBeInTheDocument();
    await user.click(screen.getByText("Page home"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
