import { describe, expect, it } from "vitest";

import { menuAction, type MenuAction } from "./menuActions";

describe("menuAction", () => {
  it.each<[string, MenuAction | null]>([
    ["view.tab.gradebook", { kind: "showPage", page: "gradebook" }],
    ["view.tab.rubric-creator", { kind: "showPage", page: "rubric-creator" }],
    ["help.guide", { kind: "showPage", page: "help" }],
    ["file.autosave", { kind: "windowEvent", event: "scoreharbour:open-autosave" }],
    ["help.tour", { kind: "windowEvent", event: "scoreharbour:start-tutorial" }],
    ["file.start", { kind: "startScreen" }],
    ["file.newProject", { kind: "newProject" }],
    ["file.setProject", { kind: "setProject" }],
    ["file.recent.0", { kind: "openRecent", index: 0 }],
    ["file.recent.12", { kind: "openRecent", index: 12 }],
    ["file.new", { kind: "document", action: "newSession" }],
    ["file.open", { kind: "document", action: "open" }],
    ["file.save", { kind: "document", action: "save" }],
    ["file.saveAs", { kind: "document", action: "saveAs" }],
    ["file.importJson", { kind: "document", action: "importJson" }],
    ["file.exportJson", { kind: "document", action: "exportJson" }],
    ["file.recent.clear", { kind: "document", action: "clearRecent" }],
    ["file.recent.none", null],
    ["file.recent.-1", null],
    ["view.tab.", null],
    ["file.exit", null],
    ["help.about", null],
    ["toString", null],
  ])("%s", (id, action) => {
    expect(menuAction(id)).toEqual(action);
  });
});
