import * as XLSX from "@e965/xlsx";
import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { ExcelImportTestPage } from "./ExcelImportTestPage";
import { NOT_A_CLASS_LIST_FILE } from "../foundation/model/class-list/classListFileTypes";
import { headerNotFoundText } from "../foundation/model/class-list/classListReader";
import { CENTRAL_NAMES, encodedText, ROSTER_HEADER, rosterCsv, rosterRow, rosterWithUnstoredEmails } from "../foundation/testing/classListFiles";
import { rowsOf } from "../foundation/model/class-list/workbook/workbookAnswer";
import { answerFor } from "../foundation/model/class-list/workbook/workbookRows";

vi.mock("../foundation/model/class-list/workbook/workbookClient", () => ({
  readWorkbookRows: (bytes: Uint8Array) => answerFor(bytes).then(rowsOf),
}));

function workbookFile(rows: string[][]): File {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "List");
  const bytes = XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer;
  // The test window's File would not keep bytes made outside it, so the chosen file is a stand-in with the same reads.
  return { name: "list.xlsx", size: bytes.byteLength, arrayBuffer: () => Promise.resolve(bytes) } as unknown as File;
}

async function choose(file: File) {
  render(<ExcelImportTestPage />);
  expect(screen.getByText("Upload your Class List Excel (.xls/.xlsx)")).toBeInTheDocument();
  fireEvent.change(screen.getByTestId("class-list-file"), { target: { files: [file] } });
  await screen.findByRole("status");
}

const debugJson = () => JSON.parse(screen.getByText(/"success"/).textContent ?? "{}") as Record<string, unknown>;

describe("ExcelImportTestPage", () => {
  it("shows why a workbook without a student table fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await choose(workbookFile([["Nothing"], ["to", "see", "here"]]));
    expect(screen.getByText("Import Failed")).toBeInTheDocument();
    expect(screen.getByText(/^Couldn\u2019t locate the student table header\. Looked for a row naming at least 4 of Component, ID, Name/)).toBeInTheDocument();
    expect(debugJson()).toEqual({ success: false, error: headerNotFoundText(2), students: [] });
    expect(screen.queryByText("Choose File")).toBeNull();
  });

  it("reads a table whose rows have no ids as a success with no students and a score of 0 %", async () => {
    await choose(workbookFile([["Component", "ID", "Name", "Email"], ["LEC", "", "", "x@y.example"]]));
    expect(screen.getByText("Import Successful!")).toBeInTheDocument();
    expect(screen.getByText("Data Validation Report")).toBeInTheDocument();
    expect(screen.getAllByText("0%")).toHaveLength(2);
    expect(screen.queryByText(/^Student List/)).toBeNull();
    expect(screen.getByText("Course Code:").nextSibling?.textContent).toBe("\u2014");
  });

  it("lists the students read, numbered from 1", async () => {
    await choose(workbookFile([["Component", "ID", "Name", "Email"], ["LEC", "7", "Ann Lee", "ann@x.example"]]));
    expect(screen.getByText("Student List (1)")).toBeInTheDocument();
    expect(screen.getByRole("cell", { name: "Ann Lee" }).parentElement?.firstElementChild?.textContent).toBe("1");
  });
});

describe("ExcelImportTestPage and the one rule of what a class list is", () => {
  const fileOf = (name: string, bytes: Uint8Array): File =>
    ({ name, size: bytes.byteLength, arrayBuffer: () => Promise.resolve(bytes.slice().buffer) }) as unknown as File;
  const odsBytes = () => {
    const book = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([ROSTER_HEADER, rosterRow("Dvořák, Antonín", 0)]), "List");
    return new Uint8Array(XLSX.write(book, { type: "array", bookType: "ods" }) as ArrayBuffer);
  };

  it.each<[string, () => File]>([
    ["a CSV", () => fileOf("roster.csv", encodedText(rosterCsv(CENTRAL_NAMES), "utf-8"))],
    ["an OpenDocument spreadsheet", () => fileOf("roster.ods", odsBytes())],
  ])("refuses %s as the Class Manager does, in words", async (_kind, file) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await choose(file());
    expect(screen.getByText("Import Failed")).toBeInTheDocument();
    expect(screen.getByText(NOT_A_CLASS_LIST_FILE)).toBeInTheDocument();
    expect(screen.queryByText("Import Successful!")).toBeNull();
  });

  it("reads a UTF-8 CSV named .xls with its names as written", async () => {
    await choose(fileOf("roster.xls", encodedText(rosterCsv(CENTRAL_NAMES), "utf-8")));
    expect(screen.getByText("Import Successful!")).toBeInTheDocument();
    for (const name of CENTRAL_NAMES) expect(screen.getByRole("cell", { name })).toBeInTheDocument();
  });

  it("says which column holds formulas without a stored value, and does not give full marks", async () => {
    await choose(fileOf("scripted.xlsx", rosterWithUnstoredEmails(["Lindqvist, Ana", "Okafor, Ben"])));
    expect(screen.getByText("Import Successful!")).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent("The column \u201cEmail\u201d has 2 cells that hold formulas without a stored value, read as missing.");
    expect(screen.getByText("Data Quality:").nextSibling?.textContent).toBe("0%");
    expect(screen.getByText("Issues:").nextSibling?.textContent).toBe("2");
  });
});
