import { act, fireEvent, render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { GradebookTable, type CellActions, type ItemActions } from "./GradebookTable";
import type { GradeItem, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { ESTIMATED_COLUMN_WIDTH, OVERSCAN_COLUMNS, WINDOW_FROM_COLUMNS } from "../../foundation/controls/useColumnWindow";
import { ESTIMATED_ROW_HEIGHT, OVERSCAN_ROWS, rangeInView, WINDOW_FROM_ROWS } from "../../foundation/controls/useRowWindow";

const items: GradeItem[] = [{ id: "lab", name: "Lab", maxPoints: 40, weight: 100 }];
const students = (count: number): GradebookStudent[] => Array.from({ length: count }, (_, i) => ({ id: `s${i + 1}`, name: `Student ${i + 1}` }));
const itemActions = {} as ItemActions;
const cellActions = { onCellEditStart: vi.fn(), onCellSave: vi.fn(), onCellCancel: vi.fn(), onOpenGrading: vi.fn(), onRemoveStudent: vi.fn() } as unknown as CellActions;

function table(count: number, editing: { studentId: string; itemId: string } | null = null, shownItems: GradeItem[] = items) {
  return (
    <GradebookTable
      itemActions={itemActions}
      cellActions={cellActions}
      items={shownItems}
      students={students(count)}
      grades={{}}
      finalGrades={new Map()}
      programType="Degree"
      threshold={50}
      gradingItemId={null}
      editingCell={editing}
    />
  );
}

const manyItems = (count: number): GradeItem[] => Array.from({ length: count }, (_, i) => ({ id: `item-${i + 1}`, name: `Item ${i + 1}`, maxPoints: 10, weight: 100 / count }));
const drawnItems = (): string[] => [...document.querySelectorAll("thead th[data-item-id]")].map((header) => header.getAttribute("data-item-id") ?? "");
const drawn = (): string[] => [...document.querySelectorAll("tbody tr[data-student-id]")].map((row) => row.getAttribute("data-student-id") ?? "");

describe("the table's rows", () => {
  it("draws every row of a class up to the limit", () => {
    render(table(WINDOW_FROM_ROWS));
    expect(drawn()).toHaveLength(WINDOW_FROM_ROWS);
    expect(document.querySelector(".gradebook-spacer")).toBeNull();
  });

  it("draws the rows in and near the window of a long class, follows the scrolling, and keeps the row being edited", async () => {
    const view = render(table(500));
    const shown = Math.ceil(window.innerHeight / ESTIMATED_ROW_HEIGHT);
    expect(document.querySelector("table")?.getAttribute("aria-rowcount")).toBe("501");
    expect(drawn()).toEqual(students(shown + OVERSCAN_ROWS).map((student) => student.id));
    expect(document.querySelector("tr[data-student-id='s1']")?.getAttribute("aria-rowindex")).toBe("2");

    // Scrolled so that row 300 is at the top of the window.
    const body = document.querySelector("tbody") as HTMLElement;
    vi.spyOn(body, "getBoundingClientRect").mockReturnValue({ top: -300 * ESTIMATED_ROW_HEIGHT } as DOMRect);
    await act(async () => {
      fireEvent.scroll(window);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    expect(drawn()[0]).toBe(`s${301 - OVERSCAN_ROWS}`);
    expect(drawn()).toContain("s301");
    const [before, after] = [...document.querySelectorAll<HTMLElement>(".gradebook-spacer td")];
    expect(before?.style.height).toBe(`${(300 - OVERSCAN_ROWS) * ESTIMATED_ROW_HEIGHT}px`);
    expect(after?.style.height).toBe(`${(500 - 300 - shown - OVERSCAN_ROWS) * ESTIMATED_ROW_HEIGHT}px`);

    view.rerender(table(500, { studentId: "s250", itemId: "lab" }));
    expect(drawn()[0]).toBe("s250");
    expect(document.querySelector("tr[data-student-id='s250'] input")).not.toBeNull();
  });

  it("draws every item column of a book up to the limit", () => {
    render(table(3, null, manyItems(WINDOW_FROM_COLUMNS)));
    expect(drawnItems()).toHaveLength(WINDOW_FROM_COLUMNS);
    expect(document.querySelector(".gradebook-column-spacer")).toBeNull();
  });

  it("draws the item columns in and near the box of a wide book, follows the scrolling, and keeps the cell being edited and the focused cell's neighbours", async () => {
    const wide = manyItems(40);
    const view = render(table(3, null, wide));
    const shown = Math.ceil(window.innerWidth / ESTIMATED_COLUMN_WIDTH);
    expect(document.querySelector("table")?.getAttribute("aria-colcount")).toBe("44");
    expect(drawnItems()).toEqual(wide.slice(0, shown + OVERSCAN_COLUMNS).map((item) => item.id));
    // Every row has a cell under each drawn header and a spacer under the header's spacer.
    expect(document.querySelectorAll("tr[data-student-id='s1'] td.gradebook-cell")).toHaveLength(shown + OVERSCAN_COLUMNS);
    expect((document.querySelector("thead .gradebook-column-spacer") as HTMLElement).style.width).toBe(`${(40 - shown - OVERSCAN_COLUMNS) * ESTIMATED_COLUMN_WIDTH}px`);

    // Scrolled sideways so that item 21 is at the left of the box.
    const box = document.querySelector(".gradebook-scroll") as HTMLElement;
    box.scrollLeft = 20 * ESTIMATED_COLUMN_WIDTH;
    await act(async () => {
      fireEvent.scroll(box);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    expect(drawnItems()).toEqual(wide.slice(20 - OVERSCAN_COLUMNS, 20 + shown + OVERSCAN_COLUMNS).map((item) => item.id));
    const [before] = [...document.querySelectorAll<HTMLElement>("thead .gradebook-column-spacer")];
    expect(before?.style.width).toBe(`${(20 - OVERSCAN_COLUMNS) * ESTIMATED_COLUMN_WIDTH}px`);

    // The last drawn cell takes the focus: the column after it is drawn, for Tab to reach.
    const last = 20 + shown + OVERSCAN_COLUMNS - 1;
    act(() => (document.querySelector(`tr[data-student-id='s2'] td[data-column='${last}']`) as HTMLElement).focus());
    expect(drawnItems()).toContain(wide[last + 1]?.id);

    view.rerender(table(3, { studentId: "s2", itemId: "item-1" }, wide));
    expect(drawnItems()[0]).toBe("item-1");
    expect(document.querySelector("tr[data-student-id='s2'] td[data-column='0'] input")).not.toBeNull();
  });

  it.each([
    ["at the top", 200, [0, Math.ceil(700 / 70) + OVERSCAN_ROWS]],
    ["scrolled to row 100", -7000, [100 - OVERSCAN_ROWS, 100 + 10 + OVERSCAN_ROWS]],
    ["past the end", -70000, [500 - OVERSCAN_ROWS, 500]],
  ])("takes the rows %s", (_case, top, [start, end]) => {
    expect(rangeInView(top, 700, 70, 500)).toEqual({ start, end });
  });
});
