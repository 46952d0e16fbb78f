import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";

import { refreshProjectScan } from "../project/scanStore";
import { settle } from "../testing/hostScript";
import { readRubricLibrary, resetRubricLibraryForTests } from "./libraryState";
import { PROJECT, RUBRICS, projectHost, rubricNamed } from "../testing/libraryTestSupport";
import { useRubricProjectSync } from "./useRubricProjectSync";

beforeEach(() => {
  resetRubricLibraryForTests();
});

describe("useRubricProjectSync", () => {
  it("takes in the Rubrics folder after each successful scan, one run at a time", async () => {
    const { host, scanned } = await projectHost([{ path: `${RUBRICS}\\Essay.json`, modified: Date.now() }]);
    let reads = 0;
    let release = (): void => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    host.answer("read_project_file", async (args) => {
      reads++;
      const title = String(args.path).includes("Essay") ? "Essay" : "Lab";
      if (title === "Lab") await held;
      return new TextEncoder().encode(JSON.stringify(rubricNamed(title))).buffer;
    });
    renderHook(() => useRubricProjectSync());
    await act(settle);
    expect(readRubricLibrary().map((item) => [item.name, item.project])).toEqual([["Essay", PROJECT]]);

    scanned.files = [...scanned.files, { path: `${RUBRICS}\\Lab.json`, modified: Date.now() }];
    // A second scan while the first run still reads Lab: that run waits, then finds Lab current.
    await act(() => refreshProjectScan());
    await act(() => refreshProjectScan());
    await act(async () => {
      release();
      await settle();
    });
    expect(readRubricLibrary().map((item) => item.name).sort()).toEqual(["Essay", "Lab"]);
    expect(reads).toBe(2);

    host.fail("scan_project_folder", "The folder is gone.");
    await act(async () => {
      await refreshProjectScan();
      await settle();
    });
    expect(readRubricLibrary()).toHaveLength(2);
  });
});
