import { describe, expect, it } from "vitest";

import { buildStartPromptModel, type StartPromptInput } from "./startPromptModel";

const PROJECT = "C:\\Courses\\Physics";
const base: StartPromptInput = {
  projectPath: PROJECT,
  projectName: "Physics 101",
  recentProjects: [],
  recentFiles: [],
  docPath: null,
  docName: null,
  dirty: false,
};

describe("buildStartPromptModel", () => {
  it.each([
    ["unsaved changes without a document", { dirty: true }, { kind: "session", project: "Physics 101", session: "Untitled session", unsaved: true }],
    [
      "an open document",
      { docPath: `${PROJECT}\\Sessions\\A3 - Jump - v002.scoreharbour` },
      { kind: "session", project: "Physics 101", session: "A3 - Jump - v002", unsaved: false },
    ],
    [
      "no document and a recent file in the project",
      { recentFiles: ["C:\\Elsewhere\\old.scoreharbour", `${PROJECT}\\Sessions\\B1 - Lab.scoreharbour`] },
      { kind: "reopen", project: "Physics 101", session: "B1 - Lab", path: `${PROJECT}\\Sessions\\B1 - Lab.scoreharbour` },
    ],
    ["only the project", {}, { kind: "project", project: "Physics 101" }],
    ["no project, any recent file", { projectPath: null, recentFiles: ["C:\\Elsewhere\\old.scoreharbour"] }, {
      kind: "reopen",
      project: null,
      session: "old",
      path: "C:\\Elsewhere\\old.scoreharbour",
    }],
    ["nothing at all", { projectPath: null }, null],
  ])("%s", (_case, changes, expected) => {
    expect(buildStartPromptModel({ ...base, ...changes }).continue).toEqual(expected);
  });

  it("names the project by its folder without a name, and lists up to four other projects", () => {
    const recentProjects = ["c:\\courses\\physics\\", "D:\\A", "D:\\B", "D:\\C", "D:\\D", "D:\\E"];
    const model = buildStartPromptModel({ ...base, projectName: null, recentProjects });
    expect(model.project).toBe("Physics");
    expect(model.otherProjects).toEqual(["A", "B", "C", "D"].map((name) => ({ path: `D:\\${name}`, name })));
  });
});
