import { describe, expect, it } from "vitest";

import { emptyProjectScan } from "../foundation/bridge/projectTypes";
import { listedFiles, type FileKindId } from "./ProjectFilesBrowser";

import type { ProjectFileEntry } from "../foundation/bridge/projectTypes";
import { gradebookSaveName, nextVersionLabel, projectSaveFileName, rubricDownloadName, takenProjectFile } from "./homeModel";

describe("nextVersionLabel", () => {
  it.each<[string, (string | null)[], string]>([
    ["no sessions", [], "v001"],
    ["the highest number, not the first", ["002", "010", "003"], "v011"],
    ["versions that are no number count as 0", ["draft", null, ""], "v001"],
  ])("%s", (_name, versions, expected) => {
    expect(nextVersionLabel(versions.map((version) => ({ version })))).toBe(expected);
  });
});

describe("file names", () => {
  it("names the rubric download after its title without the characters files may not hold", () => {
    expect(rubricDownloadName(' Lab: "Safety" <1>? ')).toBe("Lab Safety 1.json");
    expect(rubricDownloadName(":/\\")).toBe("Rubric.json");
  });

  it("names a saved gradebook by course code, section and term", () => {
    expect(gradebookSaveName({ projects: [], students: [], grades: {}, metadata: { courseCode: "ART101", section: " ", term: "Fall 2026" } })).toBe(
      "ART101 Fall 2026",
    );
    expect(gradebookSaveName({ projects: [], students: [], grades: {}, metadata: {} })).toBe("Gradebook");
  });

  it.each<[string, string, string | null]>([
    ["a plain name", "ART101 Fall 2026", "ART101 Fall 2026.json"],
    ["repeated .json suffixes and outer blanks", "  Book.json.json ", "Book.json"],
    ["forbidden and control characters as blanks, runs joined", 'A:B\u0085C\u009fD  "E"', "A B C D E.json"],
    ["trailing dots and blanks dropped", "Final. . ", "Final.json"],
    ["a leading dot or tilde dropped, as the host hides such files", "~.Book", "Book.json"],
    ["nothing usable", " ?*: ", null],
    ["cut at 120 characters", "x".repeat(130), `${"x".repeat(120)}.json`],
  ])("predicts the host's file name: %s", (_name, name, expected) => {
    expect(projectSaveFileName(name)).toBe(expected);
  });

  it("finds the gradebook a save would replace in the Gradebooks folder, letter case ignored", () => {
    const entry = (fileName: string, folder: string): ProjectFileEntry => ({ path: `/p/${folder}/${fileName}`, name: fileName, fileName, folder, modified: 0 });
    const entries = [entry("art101 fall 2026.json", "Gradebooks/old"), entry("ART101 FALL 2026.JSON", "Gradebooks")];
    expect(takenProjectFile(entries, "Gradebooks", "ART101 Fall 2026")?.folder).toBe("Gradebooks");
    expect(takenProjectFile(entries, "Gradebooks", "ART102")).toBeNull();
  });
});

describe("the project files panel's list", () => {
  const entry = (folder: string, fileName: string, modified: number) => ({ path: `/p/${folder}/${fileName}`, name: fileName.replace(/\.\w+$/, ""), fileName, folder, modified });
  const scan = {
    ...emptyProjectScan(),
    sessions: [entry("Assignments/A1 Still life/Sessions", "A1 - Still life - v001.scoreharbour", 3)],
    rubrics: [entry("Assignments/A1 Still life", "rubric.json", 1), entry("Rubrics", "Portrait.json", 5)],
    others: [entry("Notes", "still life ideas.txt", 0)],
  };

  it.each<[string, FileKindId | "all", string, string[]]>([
    ["part of a folder name lists every file in that folder", "all", " a1 STILL life ", ["A1 - Still life - v001.scoreharbour", "rubric.json"]],
    ["a file name, newest first, a missing time last", "all", "still life", ["A1 - Still life - v001.scoreharbour", "rubric.json", "still life ideas.txt"]],
    ["one kind, newest first", "rubrics", "", ["Portrait.json", "rubric.json"]],
  ])("%s", (_case, kind, search, names) => {
    expect(listedFiles(scan, kind, search).map(({ file }) => file.fileName)).toEqual(names);
  });
});
