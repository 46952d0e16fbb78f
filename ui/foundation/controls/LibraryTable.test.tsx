import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";

import { LibraryTable } from "./LibraryTable";
import type { LibraryColumn, LibrarySave, LibraryTableProps } from "./libraryTypes";

interface Assignment {
  id: string;
  name: string;
  category: string;
  weight: number | string;
  due: string;
  graded: boolean;
  locked?: boolean;
}

const COLUMNS: LibraryColumn<Assignment>[] = [
  { key: "name", label: "Name", type: "text", required: true, placeholder: "Name" },
  { key: "category", label: "Category", type: "category" },
  { key: "weight", label: "Weight", type: "number", min: 0, step: 0.5, suffix: "%", readOnly: (row) => row.locked === true },
  { key: "due", label: "Due date", type: "date" },
  { key: "graded", label: "Graded", type: "checkbox" },
];

const ROWS: Assignment[] = [
  { id: "a1", name: "Essay", category: "Writing", weight: 30, due: "2025-03-04", graded: false },
  { id: "a2", name: "Lab 1", category: "Labs", weight: 20, due: "", graded: true, locked: true },
  { id: "a3", name: "Quiz", category: "", weight: 50, due: "", graded: false },
];

function renderTable(props: Partial<LibraryTableProps<Assignment>> = {}) {
  const onSave = vi.fn<(save: LibrarySave<Assignment>) => boolean | void | Promise<boolean | void>>();
  const onCancel = vi.fn();
  render(<LibraryTable title="Bulk edit assignments" intro="Change any field." columns={COLUMNS} rows={ROWS} onSave={onSave} onCancel={onCancel} {...props} />);
  return { onSave, onCancel };
}

const status = () => screen.getByRole("status");
const saveButton = (name = "Save") => screen.getByRole("button", { name });
const cell = (label: string) => screen.getByLabelText(label);
const names = () => [1, 2, 3].map((row) => screen.getByLabelText<HTMLInputElement>(`Name, row ${row}`).value);

describe("LibraryTable editing and saving", () => {
  it("shows the table named by its title, with one cell of each kind per row", () => {
    renderTable({ categories: ["Writing", "Labs"] });
    expect(screen.getByRole("region", { name: "Bulk edit assignments" })).toHaveClass("qz-bulk");
    expect(screen.getByRole("heading", { level: 2, name: "Bulk edit assignments" })).toBeInTheDocument();
    expect(cell("Name, row 1")).toHaveValue("Essay");
    expect(cell("Weight, row 1")).toHaveValue(30);
    expect(cell("Weight, row 1")).toHaveClass("qz-bulk-input", "is-number");
    expect(cell("Weight, row 2")).toBeDisabled();
    expect(cell("Due date, row 1")).toHaveValue("2025-03-04");
    expect(cell("Graded, row 2")).toBeChecked();
    expect(within(cell("Category, row 3")).getAllByRole("option").map((option) => option.textContent)).toEqual(["No category", "Writing", "Labs"]);
    expect(status()).toHaveTextContent("No changes yet");
    expect(saveButton()).toBeDisabled();
  });

  it("marks changed cells, counts changed rows and saves the working rows with the changed ids", async () => {
    const onSave = vi.fn<(save: LibrarySave<Assignment>) => boolean>(() => false);
    renderTable({ saveLabel: "Save changes", onSave });
    await userEvent.clear(cell("Name, row 1"));
    await userEvent.type(cell("Name, row 1"), "Final essay");
    await userEvent.clear(cell("Weight, row 3"));
    await userEvent.type(cell("Weight, row 3"), "45");
    await userEvent.click(cell("Graded, row 3"));

    expect(cell("Name, row 1").closest("td")).toHaveClass("is-changed");
    expect(cell("Due date, row 1").closest("td")).not.toHaveClass("is-changed");
    expect(status()).toHaveTextContent("2 changes not saved yet");

    await userEvent.click(saveButton("Save changes"));
    const saved = onSave.mock.calls[0]?.[0];
    expect(saved?.changedIds).toEqual(["a1", "a3"]);
    expect(saved?.rows.map((row) => [row.name, row.weight, row.graded])).toEqual([
      ["Final essay", 30, false],
      ["Lab 1", 20, true],
      ["Quiz", 45, true],
    ]);
    expect(saved).not.toHaveProperty("categories");
    // Answering false keeps the table open for more editing.
    expect(saveButton("Save changes")).toBeEnabled();
  });

  it("stays saving until the caller closes it, and cannot be saved twice", async () => {
    let finish: (answer: boolean | void) => void = () => undefined;
    const onSave = vi.fn(() => new Promise<boolean | void>((resolve) => (finish = resolve)));
    renderTable({ onSave });
    await userEvent.type(cell("Name, row 2"), " (moved)");
    await userEvent.click(saveButton());
    expect(saveButton("Saving…")).toBeDisabled();
    expect(screen.getByRole("button", { name: "Cancel" })).toBeDisabled();
    fireEvent.click(saveButton("Saving…"));
    expect(onSave).toHaveBeenCalledOnce();
    finish(undefined);
    await waitFor(() => expect(onSave).toHaveBeenCalledOnce());
    expect(saveButton("Saving…")).toBeDisabled();
  });

  it("ends the saving state when the save fails, and reports the failure", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderTable({ onSave: vi.fn(() => Promise.reject(new Error("disk full"))) });
    await userEvent.type(cell("Name, row 2"), "!");
    await userEvent.click(saveButton());
    await waitFor(() => expect(saveButton()).toBeEnabled());
    expect(logged).toHaveBeenCalledWith(expect.any(String), expect.objectContaining({ message: "disk full" }));
  });

  it("blocks saving while a required column is blank on a row, or the caller's check answers a problem", async () => {
    renderTable({ validate: (rows) => (rows.some((row) => row.name === "Lab") ? "Two labs have one name." : null) });
    await userEvent.clear(cell("Name, row 2"));
    expect(status()).toHaveTextContent("Name is needed on every row.");
    expect(screen.getByText("Name is needed on every row.")).toHaveClass("qz-bulk-problem");
    expect(saveButton()).toBeDisabled();

    await userEvent.type(cell("Name, row 2"), "Lab");
    expect(status()).toHaveTextContent("Two labs have one name.");
    expect(saveButton()).toBeDisabled();
    await userEvent.type(cell("Name, row 2"), " 2");
    expect(saveButton()).toBeEnabled();
  });

  it("shows the summary of the working rows", async () => {
    const total = (rows: Assignment[]) => `Total weight ${rows.reduce((sum, row) => sum + (typeof row.weight === "number" ? row.weight : 0), 0)}%`;
    renderTable({ summary: total });
    expect(screen.getByText("Total weight 100%")).toHaveClass("qz-bulk-summary");
    await userEvent.clear(cell("Weight, row 1"));
    expect(screen.getByText("Total weight 70%")).toBeInTheDocument();
  });

  it("moves the focus down with Enter and up with Shift+Enter, selecting the text, and stays at the ends", async () => {
    renderTable();
    await userEvent.click(cell("Name, row 1"));
    await userEvent.keyboard("{Enter}");
    const second = cell("Name, row 2") as HTMLInputElement;
    expect(second).toHaveFocus();
    expect([second.selectionStart, second.selectionEnd]).toEqual([0, "Lab 1".length]);
    await userEvent.keyboard("{Enter}{Enter}");
    expect(cell("Name, row 3")).toHaveFocus();
    await userEvent.keyboard("{Shift>}{Enter}{/Shift}");
    expect(cell("Name, row 2")).toHaveFocus();
    expect(status()).toHaveTextContent("No changes yet");
  });

  it("cancels without saving", async () => {
    const { onSave, onCancel } = renderTable();
    await userEvent.type(cell("Name, row 1"), "x");
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onCancel).toHaveBeenCalledOnce();
    expect(onSave).not.toHaveBeenCalled();
  });
});

describe("LibraryTable reordering", () => {
  it("moves rows with the buttons, disabled at the ends; down and back up again is no change", async () => {
    renderTable();
    expect(screen.getByRole("button", { name: "Move row 1 up" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Move row 3 down" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Move row 1 down" }));
    expect(names()).toEqual(["Lab 1", "Essay", "Quiz"]);
    expect(status()).toHaveTextContent("2 changes not saved yet");
    await userEvent.click(screen.getByRole("button", { name: "Move row 2 up" }));
    expect(names()).toEqual(["Essay", "Lab 1", "Quiz"]);
    expect(status()).toHaveTextContent("No changes yet");
  });

  // The test page has no layout: row n lies between y = 10(n-1) and 10n.
  function dragRows() {
    const rows = screen.getAllByRole("row").slice(1);
    Object.defineProperty(document, "elementFromPoint", { configurable: true, value: (_x: number, y: number) => rows[Math.floor(y / 10)] ?? null });
    return rows;
  }
  afterEach(() => {
    Reflect.deleteProperty(document, "elementFromPoint");
  });

  it("drags a row by its grip onto another row's place, marking the drag", () => {
    renderTable();
    const rows = dragRows();
    const grip = screen.getByRole("img", { name: "Drag row 1" });
    expect(grip).toHaveAttribute("title", "Drag to move");
    fireEvent.pointerDown(grip, { button: 0, pointerId: 1, clientX: 0, clientY: 5 });
    fireEvent.pointerMove(grip, { pointerId: 1, clientX: 0, clientY: 25 });
    expect(rows[0]).toHaveClass("is-dragging");
    expect(rows[2]).toHaveClass("is-drop-below");
    fireEvent.pointerUp(grip, { pointerId: 1, clientX: 0, clientY: 25 });
    expect(names()).toEqual(["Lab 1", "Quiz", "Essay"]);
    expect(screen.getAllByRole("row")[3]).not.toHaveClass("is-dragging");
  });

  it("marks a target above the dragged row, and moves nothing when the drag is cancelled or not the main button", () => {
    renderTable();
    const rows = dragRows();
    const grip = screen.getByRole("img", { name: "Drag row 3" });
    fireEvent.pointerDown(grip, { button: 0, pointerId: 1, clientY: 25 });
    fireEvent.pointerMove(grip, { pointerId: 1, clientY: 5 });
    expect(rows[0]).toHaveClass("is-drop-above");
    fireEvent.pointerCancel(grip, { pointerId: 1 });
    expect(rows[0]).not.toHaveClass("is-drop-above");
    fireEvent.pointerUp(grip, { pointerId: 1, clientY: 5 });

    fireEvent.pointerDown(grip, { button: 2, pointerId: 2, clientY: 25 });
    fireEvent.pointerMove(grip, { pointerId: 2, clientY: 5 });
    fireEvent.pointerUp(grip, { pointerId: 2, clientY: 5 });
    expect(names()).toEqual(["Essay", "Lab 1", "Quiz"]);
  });

  it("shows only the row numbers when not reorderable", async () => {
    renderTable({ reorderable: false });
    expect(screen.queryByRole("img", { name: /Drag row/ })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Move row/ })).not.toBeInTheDocument();
    expect(screen.getAllByRole("row")[1]).toHaveTextContent(/^1/);
    await userEvent.type(cell("Name, row 1"), "!");
    expect(status()).toHaveTextContent("1 change not saved yet");
  });
});

describe("LibraryTable bulk set", () => {
  it("sets the chosen field on every ticked row that may edit it, keeping the ticks", async () => {
    renderTable();
    const bar = () => document.querySelector(".qz-bulk-apply");
    expect(bar()).toHaveClass("is-idle");
    expect(bar()).toHaveTextContent("Tick rows to change them together");

    await userEvent.click(screen.getByRole("checkbox", { name: "Select all rows" }));
    expect(bar()).toHaveTextContent("3 selected");
    expect(screen.getAllByRole("row")[1]).toHaveClass("is-selected");
    expect(within(screen.getByRole("combobox", { name: "Field to set" })).getAllByRole("option").map((option) => option.textContent)).toEqual([
      "Category",
      "Weight",
      "Due date",
      "Graded",
    ]);

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Field to set" }), "Weight");
    await userEvent.type(screen.getByRole("spinbutton", { name: "Value to set" }), "25");
    await userEvent.click(screen.getByRole("button", { name: "Apply" }));
    expect([1, 2, 3].map((row) => (cell(`Weight, row ${row}`) as HTMLInputElement).value)).toEqual(["25", "20", "25"]);
    expect(screen.getByRole("checkbox", { name: "Select row 2" })).toBeChecked();
    expect(status()).toHaveTextContent("2 changes not saved yet");
  });

  it("asks Yes or No for a tick field before Apply, and clears the selection", async () => {
    renderTable();
    await userEvent.click(screen.getByRole("checkbox", { name: "Select row 1" }));
    await userEvent.click(screen.getByRole("checkbox", { name: "Select row 3" }));
    expect(screen.getByRole("checkbox", { name: "Select all rows" })).not.toBeChecked();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Field to set" }), "Graded");
    expect(screen.getByRole("button", { name: "Apply" })).toBeDisabled();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Value to set" }), "Yes");
    await userEvent.click(screen.getByRole("button", { name: "Apply" }));
    expect([1, 2, 3].map((row) => (cell(`Graded, row ${row}`) as HTMLInputElement).checked)).toEqual([true, true, true]);

    await userEvent.click(screen.getByRole("button", { name: "Clear selection" }));
    expect(screen.getAllByRole("checkbox", { name: /Select row/ }).some((box) => (box as HTMLInputElement).checked)).toBe(false);
  });

  it("clears the value when another field is chosen", async () => {
    renderTable({ categories: ["Labs"] });
    await userEvent.click(screen.getByRole("checkbox", { name: "Select row 1" }));
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Value to set" }), "Labs");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Field to set" }), "Due date");
    expect(screen.getByLabelText("Value to set")).toHaveValue("");
  });

  it("has no bulk bar when no column can be bulk-set", () => {
    renderTable({ columns: [COLUMNS[0]!, { ...COLUMNS[2]!, bulk: false }] });
    expect(document.querySelector(".qz-bulk-apply")).toBeNull();
  });
});

describe("LibraryTable categories", () => {
  it("has no category bar and reports no categories without a list", () => {
    renderTable();
    expect(screen.queryByText("Categories")).not.toBeInTheDocument();
  });

  it("refuses a rename to another category's name in other letter case, and renames rows with a good one", async () => {
    renderTable({ categories: ["Writing", "Labs"] });
    const first = screen.getByRole("textbox", { name: "Category 1 name" });
    await userEvent.clear(first);
    await userEvent.type(first, "LABS{Enter}");
    expect(screen.getByRole("textbox", { name: "Category 1 name" })).toHaveValue("Writing");
    expect(status()).toHaveTextContent("No changes yet");

    await userEvent.clear(screen.getByRole("textbox", { name: "Category 2 name" }));
    await userEvent.type(screen.getByRole("textbox", { name: "Category 2 name" }), " Lab work ");
    await userEvent.tab();
    expect(screen.getByRole("textbox", { name: "Category 2 name" })).toHaveValue("Lab work");
    expect(cell("Category, row 2")).toHaveValue("Lab work");
  });

  it("removes a category, moving its rows to No category, as one change besides the row's", async () => {
    const { onSave } = renderTable({ categories: ["Writing", "Labs"] });
    const chip = screen.getByRole("button", { name: "Remove Writing" });
    expect(chip).toHaveAttribute("title", "Remove (its items move to No category)");
    await userEvent.click(chip);
    expect(cell("Category, row 1")).toHaveValue("");
    expect(status()).toHaveTextContent("2 changes not saved yet");
    await userEvent.click(saveButton());
    expect(onSave.mock.calls[0]?.[0]).toMatchObject({ categories: ["Labs"], changedIds: ["a1"] });
  });

  it("adds, counts and moves categories; None yet. when the list is empty", async () => {
    renderTable({ categories: [] });
    expect(screen.getByText("None yet.")).toBeInTheDocument();
    const field = screen.getByRole("textbox", { name: "New category name" });
    expect(screen.getByRole("button", { name: "Add" })).toBeDisabled();
    await userEvent.type(field, "  Labs {Enter}");
    await userEvent.type(field, "labs");
    await userEvent.click(screen.getByRole("button", { name: "Add" }));
    await userEvent.type(field, "Writing{Enter}");
    expect(field).toHaveValue("");
    expect(screen.getAllByRole("textbox", { name: /^Category \d name$/ }).map((input) => (input as HTMLInputElement).value)).toEqual(["Labs", "Writing"]);
    expect(screen.getAllByTitle("Items in this category").map((count) => count.textContent)).toEqual(["1", "1"]);

    expect(screen.getByRole("button", { name: "Move Labs earlier" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Move Writing later" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Move Writing earlier" }));
    expect(screen.getByRole("textbox", { name: "Category 1 name" })).toHaveValue("Writing");
    expect(within(cell("Category, row 1")).getAllByRole("option").map((option) => option.textContent)).toEqual(["No category", "Writing", "Labs"]);
  });
});
