import { describe, expect, it } from "vitest";

import { argsOf } from "../testing/hostScript";
import * as commands from "./commands";
import { COMMAND_NAMES } from "./commandTypes";
import { installFakeHostBridge } from "./fakeHostBridge";

const INFO = { letter: "A", number: 1, name: "Essay", description: "", category: "Writing", order: 2 };
const P = "/c/mus";
const A = "/c/mus/Assignments/A1 Essay";

// Each wrapper, the command it sends with its arguments, and a host answer with what the caller gets.
const WRAPPERS: [string, () => Promise<unknown>, string, Record<string, unknown>, unknown, unknown][] = [
  ["pickProjectFolder", () => commands.pickProjectFolder(), "pick_project_folder", {}, null, null],
  ["createProjectFolder", () => commands.createProjectFolder("MUS 1402"), "create_project_folder", { name: "MUS 1402" }, P, P],
  ["makeProjectFolder", () => commands.makeProjectFolder(P), "make_project_folder", { path: P }, null, null],
  ["openProjectFolder", () => commands.openProjectFolder(A), "open_project_folder", { path: A }, null, null],
  ["openProjectFile", () => commands.openProjectFile(`${A}/rubric.json`), "open_project_file", { path: `${A}/rubric.json` }, null, null],
  [
    "saveToProject",
    () => commands.saveToProject(P, "gradebooks", "MUS 1402.json", "{}"),
    "save_to_project",
    { project: P, kind: "gradebooks", fileName: "MUS 1402.json", contents: "{}" },
    `${P}/Gradebooks/MUS 1402.json`,
    `${P}/Gradebooks/MUS 1402.json`,
  ],
  ["writeProjectFile", () => commands.writeProjectFile(P, `${P}/Rubrics/r.json`, "{}"), "write_project_file", { project: P, path: `${P}/Rubrics/r.json`, contents: "{}" }, `${P}/Rubrics/r.json`, `${P}/Rubrics/r.json`],
  ["deleteProjectFile", () => commands.deleteProjectFile(P, `${P}/Rubrics/r.json`), "delete_project_file", { project: P, path: `${P}/Rubrics/r.json` }, null, null],
  ["keepProjectFileVersion", () => commands.keepProjectFileVersion(P, `${P}/Rubrics/r.json`), "keep_project_file_version", { project: P, path: `${P}/Rubrics/r.json` }, "/kept", "/kept"],
  ["setProjectCategories", () => commands.setProjectCategories(P, { assignments: ["Writing"] }), "set_project_categories", { project: P, categories: { assignments: ["Writing"] } }, null, null],
  ["createAssignment", () => commands.createAssignment(P, INFO), "create_assignment", { project: P, info: INFO }, A, A],
  ["renameAssignment", () => commands.renameAssignment(P, A, INFO), "rename_assignment", { project: P, assignment: A, info: INFO }, A, A],
  ["updateAssignment", () => commands.updateAssignment(P, A, INFO), "update_assignment", { project: P, assignment: A, info: INFO }, null, null],
  [
    "updateAssignments",
    () => commands.updateAssignments(P, [{ assignment: A, info: INFO }]),
    "update_assignments",
    { project: P, updates: [{ assignment: A, info: INFO }] },
    [[A, `${A} 2`], ["odd"], 3],
    [[A, `${A} 2`]],
  ],
  ["saveAssignmentDetails", () => commands.saveAssignmentDetails(P, null, { assignmentTitle: "Essay" }), "save_assignment_details", { project: P, assignment: null, details: { assignmentTitle: "Essay" } }, A, A],
  [
    "saveToAssignment",
    () => commands.saveToAssignment(P, A, "session", "A1 - Essay - v001.scoreharbour", "{}"),
    "save_to_assignment",
    { project: P, assignment: A, kind: "session", fileName: "A1 - Essay - v001.scoreharbour", contents: "{}" },
    `${A}/Sessions/x`,
    `${A}/Sessions/x`,
  ],
  ["importIntoProject cancelled", () => commands.importIntoProject(P), "import_into_project", { project: P }, null, null],
  [
    "importIntoProject",
    () => commands.importIntoProject(P),
    "import_into_project",
    { project: P },
    { placed: [["/in/a.json", `${A}/assignment.json`]], errors: ["/in/b.docx: unreadable"] },
    { placed: [["/in/a.json", `${A}/assignment.json`]], already: [], skipped: [], errors: ["/in/b.docx: unreadable"], merged: [], kept: [] },
  ],
  ["adoptAssignmentFiles", () => commands.adoptAssignmentFiles(P), "adopt_assignment_files", { project: P }, 2, 2],
  [
    "tidyPlan",
    () => commands.tidyPlan(P),
    "tidy_plan",
    { project: P },
    { loose: 1, duplicates: [{ code: "A1", keep: "A1 Essay", merge: ["A1 essay (2)"] }], renames: [["a1", "A1 Essay"]], total: 3 },
    { loose: 1, duplicates: [{ code: "A1", keep: "A1 Essay", merge: ["A1 essay (2)"] }], stray: 0, duplicateRubrics: 0, renames: [["a1", "A1 Essay"]], total: 3 },
  ],
  ["tidyProject", () => commands.tidyProject(P), "tidy_project", { project: P }, {}, { placed: [], already: [], skipped: [], errors: [], merged: [], kept: [] }],
];

describe("the command wrappers", () => {
  it.each(WRAPPERS)("%s sends its arguments and answers the normalised result", async (_name, run, command, args, answer, result) => {
    const host = installFakeHostBridge();
    host.answer(command, () => answer);
    await expect(run()).resolves.toEqual(result);
    expect(host.calls).toEqual([{ kind: "invoke", command, args }]);
  });

  it("passes the host's sentence on unchanged", async () => {
    const host = installFakeHostBridge();
    host.fail("create_assignment", "/c/mus is not a ScoreHarbour project folder.");
    await expect(commands.createAssignment(P, INFO)).rejects.toBe("/c/mus is not a ScoreHarbour project folder.");
  });

  it("refuses an answer of the wrong shape with a sentence naming the command", async () => {
    const host = installFakeHostBridge();
    host.answer("create_assignment", () => 7);
    await expect(commands.createAssignment(P, INFO)).rejects.toBe("The program gave an unexpected answer to create_assignment.");
  });

  it("reads a scan into the shape the pages trust", async () => {
    const host = installFakeHostBridge();
    host.answer("scan_project_folder", () => ({
      path: P,
      name: "mus",
      isProject: true,
      rubrics: [{ path: `${P}/Rubrics/r.json`, name: "r", fileName: "r.json", folder: "Rubrics", modified: 5 }, { name: "no path" }],
      missingFolders: ["Exports", 3],
      assignments: [{ path: A, details: null, letter: "A", number: 1, sessions: [{ path: `${A}/Sessions/s.scoreharbour`, version: "002", students: 20, graded: null }] }],
      categories: [],
    }));
    const scan = await commands.scanProjectFolder(P);
    expect(argsOf(host, "scan_project_folder")).toEqual([{ path: P }]);
    expect(scan.rubrics).toEqual([{ path: `${P}/Rubrics/r.json`, name: "r", fileName: "r.json", folder: "Rubrics", modified: 5 }]);
    expect(scan.missingFolders).toEqual(["Exports"]);
    expect(scan.categories).toEqual({});
    expect(scan.sessions).toEqual([]);
    expect(scan.assignments[0]).toMatchObject({ path: A, letter: "A", number: 1, name: "", order: 0, rubric: null });
    expect(scan.assignments[0]?.sessions[0]).toEqual({
      path: `${A}/Sessions/s.scoreharbour`,
      name: "",
      fileName: "",
      folder: "",
      modified: 0,
      version: "002",
      students: 20,
      graded: null,
    });
  });

  it.each([
    ["an array buffer", () => new TextEncoder().encode("\ufeff{\"a\":\"é\"}").buffer],
    ["bytes", () => new TextEncoder().encode("{\"a\":\"é\"}")],
  ])("reads a project file answered as %s, as bytes and as UTF-8 text", async (_case, answer) => {
    const host = installFakeHostBridge();
    host.answer("read_project_file", answer);
    expect(await commands.readProjectFile("/c/mus/Rubrics/r.json")).toBeInstanceOf(Uint8Array);
    expect(await commands.readProjectText("/c/mus/Rubrics/r.json")).toBe('{"a":"é"}');
    host.answer("read_project_file", () => "text");
    await expect(commands.readProjectFile("/x")).rejects.toBe("The program gave an unexpected answer to read_project_file.");
  });

  // The list itself is checked against the host's table by a host test.
  it("knows each of the host's commands once", () => {
    expect(COMMAND_NAMES.length).toBeGreaterThan(0);
    expect(new Set(COMMAND_NAMES).size).toBe(COMMAND_NAMES.length);
  });
});
