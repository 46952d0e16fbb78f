import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { TypedDateInput } from "./TypedDateInput";
import { readParts, valueOf, type TypedDateKind } from "./typedDate";

function Form({ kind, initial = "", onValue }: { kind: TypedDateKind; initial?: string; onValue: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <label>
        Due
        <TypedDateInput
          kind={kind}
          value={value}
          onChange={(next) => {
            onValue(next);
            setValue(next);
          }}
        />
      </label>
      <input aria-label="After" />
      <output data-testid="stored">{value}</output>
    </>
  );
}

const field = (): HTMLInputElement => screen.getByRole("textbox", { name: "Due" });
const stored = (): string => screen.getByTestId("stored").textContent ?? "";

describe("TypedDateInput", () => {
  it.each<[TypedDateKind, string, string]>([
    ["date", "20260305", "2026-03-05"],
    // A month or day that no second digit could keep in range moves on at once.
    ["date", "202637", "2026-03-07"],
    ["time", "0930", "09:30"],
    ["time", "930", "09:30"],
    ["datetime", "202603051045", "2026-03-05T10:45"],
  ])("takes the digits typed into a %s field part by part (%s gives %s)", async (kind, digits, value) => {
    const onValue = vi.fn();
    render(<Form kind={kind} onValue={onValue} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard(digits);
    expect(stored()).toBe(value);
    // Only whole values are handed on, once.
    expect(onValue).toHaveBeenCalledTimes(1);
  });

  it("moves through the parts with Tab and Shift+Tab before leaving the field", async () => {
    render(<Form kind="date" initial="2026-03-05" onValue={() => {}} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("{Home}");
    await user.tab();
    expect(field()).toHaveFocus();
    await user.keyboard("11");
    expect(stored()).toBe("2026-11-05");
    // The full month moved on to the day; from the day, Tab leaves and Shift+Tab comes back into it.
    await user.tab();
    expect(screen.getByRole("textbox", { name: "After" })).toHaveFocus();
    await user.tab({ shift: true });
    expect(field()).toHaveFocus();
    await user.keyboard("2");
    await user.tab();
    expect(stored()).toBe("2026-11-02");
  });

  it("types the minutes straight after the hours, and takes separators between the parts", async () => {
    render(<Form kind="time" onValue={() => {}} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("7:5");
    await user.tab();
    expect(stored()).toBe("07:05");
  });

  it("hands on nothing for an impossible date, and marks it once the field is left", async () => {
    const onValue = vi.fn();
    render(<Form kind="date" onValue={onValue} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("20250229");
    await user.click(screen.getByRole("textbox", { name: "After" }));
    expect(onValue).not.toHaveBeenCalled();
    expect(field()).toHaveAttribute("aria-invalid", "true");
    expect(field()).toHaveValue("2025-02-29");
  });

  it.each<[TypedDateKind, string, string, string, string]>([
    ["date", "2031-09-20", "{End}{Backspace}", "2031-09-DD", "Incomplete date: kept empty"],
    ["time", "09:30", "{End}{Backspace}", "09:mm", "Incomplete time: kept empty"],
    ["datetime", "2031-09-20T09:30", "{End}{ArrowLeft}{Backspace}", "2031-09-20 hh:30", "Incomplete date and time: kept empty"],
  ])("keeps the empty value once a part of a whole %s is deleted, and says so when the field is left", async (kind, initial, keys, shown, note) => {
    const onValue = vi.fn();
    render(<Form kind={kind} initial={initial} onValue={onValue} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard(keys);
    // As a browser's own field: the value goes at once; the mark waits until the field is left.
    expect(onValue).toHaveBeenLastCalledWith("");
    expect(stored()).toBe("");
    expect(field()).not.toHaveAttribute("aria-invalid");
    await user.click(screen.getByRole("textbox", { name: "After" }));
    expect(field()).toHaveValue(shown);
    expect(field()).toHaveAttribute("aria-invalid", "true");
    expect(field()).toHaveAccessibleDescription(note);
    expect(screen.getByText(note)).toBeVisible();
    // Back in the field the mark goes while it is typed.
    await user.click(field());
    expect(field()).not.toHaveAttribute("aria-invalid");
    expect(field()).not.toHaveAccessibleDescription();
  });

  it("keeps the date while a part is typed over it, and empties it when a part is left unfinished", async () => {
    render(<Form kind="date" initial="2031-09-20" onValue={() => {}} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("{End}2");
    expect(field()).toHaveValue("2031-09-2");
    expect(stored()).toBe("2031-09-20");
    await user.keyboard("1");
    expect(stored()).toBe("2031-09-21");
    await user.keyboard("{Home}203");
    expect(stored()).toBe("2031-09-21");
    await user.click(screen.getByRole("textbox", { name: "After" }));
    expect(stored()).toBe("");
    expect(field()).toHaveValue("203-09-21");
    expect(field()).toHaveAccessibleDescription("Incomplete date: kept empty");
  });

  it("shows what is kept when the value handed on is not taken, and no mark on a value from outside", async () => {
    const { rerender } = render(<TypedDateInput kind="date" aria-label="Due" value="2031-09-20" onChange={() => {}} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("{End}{Backspace}");
    await user.tab();
    expect(field()).toHaveValue("2031-09-20");
    expect(field()).not.toHaveAttribute("aria-invalid");
    rerender(<TypedDateInput kind="date" aria-label="Due" value="2032-01-05" onChange={() => {}} />);
    expect(field()).toHaveValue("2032-01-05");
    expect(field()).not.toHaveAccessibleDescription();
  });

  it("clears to the empty value part by part, and takes a pasted date whole", async () => {
    render(<Form kind="date" initial="2026-03-05" onValue={() => {}} />);
    const user = userEvent.setup();
    await user.click(field());
    await user.keyboard("{Home}{Backspace}{ArrowRight}{Backspace}{ArrowRight}{Backspace}");
    expect(stored()).toBe("");
    await user.paste("2027/1/9");
    expect(stored()).toBe("2027-01-09");
  });

  it("shows a new value set from outside, and a stored text of another form as it is", () => {
    const { rerender } = render(<TypedDateInput kind="date" aria-label="Due" value="2026-03-05" onChange={() => {}} />);
    expect(field()).toHaveValue("2026-03-05");
    rerender(<TypedDateInput kind="date" aria-label="Due" value="2026-04-01" onChange={() => {}} />);
    expect(field()).toHaveValue("2026-04-01");
    rerender(<TypedDateInput kind="date" aria-label="Due" value="end of term" onChange={() => {}} />);
    expect(field()).toHaveValue("end of term");
  });
});

describe("typed date parts", () => {
  it.each<[TypedDateKind, string, string | null]>([
    ["date", "2026-3-5", "2026-03-05"],
    ["date", "2026-02-30", null],
    ["date", "2024-02-29", "2024-02-29"],
    ["time", "23:59", "23:59"],
    ["time", "24:00", null],
    ["time", "08:15:30", "08:15"],
    ["datetime", "2026-03-05T10:00", "2026-03-05T10:00"],
    ["datetime", "2026-03-05 7:05", "2026-03-05T07:05"],
    ["datetime", "2026-03-05", null],
  ])("reads %s %s as %s", (kind, text, value) => {
    const parts = readParts(kind, text);
    expect(parts === null ? null : valueOf(kind, parts)).toBe(value);
  });
});
