import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { showMessage } from "../../../foundation/bridge/messages";
import type { GradingData } from "../../../foundation/model/grading-record/gradingRecordTypes";
import { printHtml } from "../../../foundation/reports/printHtml";
import type { GradingScore } from "../../../foundation/model/grading-record/gradingScore";
import type * as mediaReport from "../../../foundation/reports/mediaReport";
import { renderAttachmentsForPrint } from "../../../foundation/reports/mediaReport";
import { isWorkUnderWay } from "../../../foundation/controls/workUnderWay";
import { PDF_FAILED, ReportActions } from "./ReportActions";
import { exportReportPdf } from "./pdfExport";

vi.mock("./pdfExport", () => ({ exportReportPdf: vi.fn() }));
vi.mock("../../../foundation/reports/printHtml", () => ({ printHtml: vi.fn() }));
vi.mock("../../../foundation/bridge/messages", () => ({ showMessage: vi.fn(() => Promise.resolve()) }));
vi.mock("../../../foundation/reports/mediaReport", async (importOriginal) => ({
  ...(await importOriginal<typeof mediaReport>()),
  renderAttachmentsForPrint: vi.fn(() => Promise.resolve({ printed: [], listed: [] })),
}));

const notes = { id: "ff-1", name: "notes.pdf", kind: "pdf", path: "/project/Feedback Files/notes.pdf", print: true };
const record = { student: { name: "Ana" }, course: {}, assignment: { name: "A1" }, rubricGrading: {}, feedback: {}, attachments: [notes], videoLinks: [] } as unknown as GradingData;
const score = { rawScore: 0, finalScore: 0, finalPercentage: 0, totalMaxPoints: 10, total: 10, penaltyPercentage: 0, daysLate: 0, appliedPolicy: null, percentage: 0 } as GradingScore;
const switches = { general: true, strengths: true, improvements: true };

describe("the report's PDF", () => {
  beforeEach(() => vi.clearAllMocks());

  // Saved, the same report is printed; failed, it is built again (its feedback files rendered again) for printing.
  it.each([
    ["is saved and then printed", null, [], 1],
    ["fails: the page says so and prints the report instead", new Error("capture failed"), [PDF_FAILED], 2],
  ])("%s, once however often it is asked for while it runs", async (_name, failure, said, renders) => {
    let finish: () => void = () => {};
    vi.mocked(exportReportPdf).mockImplementation(
      () => new Promise((resolve, reject) => (finish = () => (failure === null ? resolve("/exports/report.pdf") : reject(failure)))),
    );
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<ReportActions active={true} disabled={false} record={record} rubric={null} score={score} switches={switches} />);
    await userEvent.click(screen.getByRole("button", { name: "Export" }));
    await userEvent.click(screen.getByRole("menuitem", { name: "Report as PDF file…" }));
    await userEvent.click(screen.getByRole("button", { name: "Export" }));
    const running = screen.getByRole("menuitem", { name: "Creating PDF…" });
    fireEvent.click(running);
    // The menu is closed again: the status bar's busy sign says the PDF is being made.
    expect(isWorkUnderWay()).toBe(true);
    await act(() => {
      finish();
      return Promise.resolve();
    });
    expect(isWorkUnderWay()).toBe(false);
    expect(exportReportPdf).toHaveBeenCalledTimes(1);
    expect(exportReportPdf).toHaveBeenCalledWith(expect.stringContaining("<title>Grade Report - Ana</title>"), "grade_report_Ana_A1.pdf");
    expect(vi.mocked(showMessage).mock.calls.map(([message]) => message)).toEqual(said);
    expect(printHtml).toHaveBeenCalledTimes(1);
    expect(printHtml).toHaveBeenCalledWith(vi.mocked(exportReportPdf).mock.calls[0]?.[0]);
    expect(renderAttachmentsForPrint).toHaveBeenCalledTimes(renders);
  });
});

describe("Print", () => {
  beforeEach(() => vi.clearAllMocks());

  it("prints once for a double click, even when the report is ready before the second press", async () => {
    const bare = { ...record, attachments: [] } as GradingData;
    render(<ReportActions active={true} disabled={false} record={bare} rubric={null} score={score} switches={switches} />);
    await userEvent.dblClick(screen.getByRole("button", { name: "Print" }));
    await act(() => Promise.resolve());
    expect(printHtml).toHaveBeenCalledTimes(1);
    await userEvent.click(screen.getByRole("button", { name: "Print" }));
    expect(printHtml).toHaveBeenCalledTimes(2);
  });
});
