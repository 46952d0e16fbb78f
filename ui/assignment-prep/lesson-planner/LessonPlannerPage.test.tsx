import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { settle } from "../../foundation/testing/hostScript";
import { LessonPlannerPage } from "./LessonPlannerPage";

async function showPage() {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <AssessmentProvider>
        <div id="qz-page-actions" />
        <LessonPlannerPage />
      </AssessmentProvider>
    </QueryClientProvider>,
  );
  await settle();
}

describe("the Lesson Planner's activities", () => {
  it("hold every field and the row's buttons in cells of their row, the header's names over them, also for a row added", async () => {
    await showPage();
    fireEvent.click(screen.getByRole("button", { name: "Add activity" }));
    const table = screen.getByRole("table", { name: "Activities" });
    const [head, ...rows] = within(table).getAllByRole("row");
    expect(within(head!).getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual(["Minutes", "Facilitator or learner activity", "Materials required"]);
    expect(rows).toHaveLength(2);
    rows.forEach((row, index) => {
      const n = index + 1;
      const cells = within(row).getAllByRole("cell");
      // Nothing in a row stands outside a cell.
      expect([...row.children].every((child) => child.getAttribute("role") === "cell")).toBe(true);
      expect(cells.map((cell) => within(cell).queryAllByRole("textbox").map((field) => field.getAttribute("aria-label")))).toEqual([
        [`Activity ${n} minutes`],
        [`Activity ${n}`],
        [`Activity ${n} materials`],
        [],
      ]);
      expect(within(cells[3]!).getByRole("button", { name: "Remove this activity" })).toBeInTheDocument();
    });
  });
});
