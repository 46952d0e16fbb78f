import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { argsOf, hostWithSettings } from "../testing/hostScript";
import { flushSettings, resetSettingsStoreForTests } from "../persistence/settingsStore";
import { DismissibleTip } from "./DismissibleTip";

const KEY = "scoreharbour.tipDismissed.lesson-planner";

function renderTip() {
  return render(
    <DismissibleTip id="lesson-planner" title="Plan a lesson with BOPPPS">
      Work through the six parts.
    </DismissibleTip>,
  );
}

describe("DismissibleTip", () => {
  it("shows its title and text in a note", async () => {
    await hostWithSettings();
    renderTip();
    const note = screen.getByRole("note");
    expect(note).toHaveClass("qz-tip");
    expect(screen.getByText("Plan a lesson with BOPPPS")).toHaveClass("qz-tip-title");
    expect(screen.getByText("Work through the six parts.")).toHaveClass("qz-tip-text");
    expect(screen.getByRole("button", { name: "Hide this tip" })).toHaveAttribute("title", "Hide this tip");
  });

  it("hides for good: the choice is written to the settings and the tip stays hidden after a restart", async () => {
    const host = await hostWithSettings();
    const { unmount } = renderTip();
    await userEvent.click(screen.getByRole("button", { name: "Hide this tip" }));
    expect(screen.queryByRole("note")).not.toBeInTheDocument();
    await flushSettings();
    const written = argsOf(host, "write_settings").at(-1)?.settings as Record<string, string>;
    expect(written[KEY]).toBe("true");

    unmount();
    resetSettingsStoreForTests();
    await hostWithSettings(written);
    renderTip();
    expect(screen.queryByRole("note")).not.toBeInTheDocument();
  });

  it.each([
    ["false", true],
    ["yes", true],
    ["true", false],
  ])('with "%s" stored it shows: %s', async (stored, shown) => {
    await hostWithSettings({ [KEY]: stored });
    renderTip();
    expect(screen.queryByRole("note") !== null).toBe(shown);
  });

  it("leaves out the title when none is given", async () => {
    await hostWithSettings();
    render(<DismissibleTip id="x">Only text</DismissibleTip>);
    expect(document.querySelector(".qz-tip-title")).toBeNull();
  });
});
