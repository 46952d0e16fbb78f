import { act, fireEvent, render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { GradebookTable, type CellActions, type ItemActions } from "./GradebookTable";
import type { GradeItem, GradebookStudent } from "../../foundation/model/gradebook/gradebookTypes";
import { ESTIMATED_ROW_HEIGHT, OVERSCAN_ROWS, rangeInView, WINDOW_FROM_ROWS } from "./useRowWindow";

const items: GradeItem[] = [{ id: "lab", name: "Lab", maxPoints: 40, weight: 100 }];
const students = (count: number): GradebookStudent[] => Array.from({ length: count }, (_, i) => ({ id: `s${i + 1}`, name: `Student ${i + 1}` }));
const itemActions = {} as ItemActions;
const cellActions = { onCellEditStart: vi.fn(), onCellSave: vi.fn(), onCellCancel: vi.fn(), onOpenGrading: vi.fn(), onRemoveStudent: vi.fn() } as unknown as CellActions;

function table(count: number, editing: { studentId: string; itemId: string } | null = null) {
  return (
    <GradebookTable
      itemActions={itemActions}
      cellActions={cellActions}
      items={items}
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

  it.each([
    ["at the top", 200, [0, Math.ceil(700 / 70) + OVERSCAN_ROWS]],
    ["scrolled to row 100", -7000, [100 - OVERSCAN_ROWS, 100 + 10 + OVERSCAN_ROWS]],
    ["past the end", -70000, [500 - OVERSCAN_ROWS, 500]],
  ])("takes the rows %s", (_case, top, [start, end]) => {
    expect(rangeInView(top, 700, 70, 500)).toEqual({ start, end });
  });
});
