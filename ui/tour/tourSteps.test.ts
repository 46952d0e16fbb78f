import { describe, expect, it } from "vitest";

import { HOME_TOOL, TOOLS, type ToolEntry } from "../foundation/tools/toolRegistry";
import { buildTourSteps, TOUR_TEXTS } from "./tourSteps";

describe("buildTourSteps", () => {
  const steps = buildTourSteps(HOME_TOOL, TOOLS);

  it("gives nineteen cards: welcome, sidebar, Home, every page in registry order, page bar, status bar, finish", () => {
    expect(steps.map((step) => step.id)).toEqual([
      "welcome",
      "sidebar",
      "home",
      ...TOOLS.map((tool) => tool.id),
      "pagebar",
      "statusbar",
      "finish",
    ]);
    expect(steps).toHaveLength(19);
    expect(steps.map((step) => step.target)).toEqual([undefined, "sidebar", "home", ...TOOLS.map((tool) => tool.id), "pagebar", "statusbar", undefined]);
  });

  it("takes a page's title, icon and tone from the registry and its eyebrow from its group", () => {
    const byId = new Map(steps.map((step) => [step.id, step]));
    expect(byId.get("home")).toMatchObject({ eyebrow: "Start here", title: "Home", icon: HOME_TOOL.icon });
    expect(byId.get("home")?.tone).toBeUndefined();
    expect(byId.get("gradebook")).toMatchObject({ eyebrow: "Grade", title: "Grade Book", tone: "class", text: TOUR_TEXTS.gradebook?.text });
    expect(byId.get("gradebook")?.points).toEqual(["Grades from the Grading Tool land here by themselves.", "Export for your LMS or print a class report."]);
    expect(byId.get("logo-settings")).toMatchObject({ eyebrow: "Settings", title: "Logo Settings" });
    expect(byId.get("logo-settings")?.points).toBeUndefined();
    expect(byId.get("calculators")?.tone).toBeUndefined();
    expect(byId.get("sidebar")?.eyebrow).toBe("The window");
    expect(byId.get("welcome")?.eyebrow).toBeUndefined();
    expect(byId.get("welcome")?.points).toContain("Your work saves by itself in Documents/ScoreHarbour.");
    expect(byId.get("finish")?.title).toBe("You\u2019re ready to go");
  });

  it("leaves out a page without tour texts and labels an unknown group \u201cPages\u201d", () => {
    const extra = { id: "excel-import-test", name: "Extra", icon: HOME_TOOL.icon, group: "elsewhere", description: "" } as unknown as ToolEntry;
    const renamed = { ...TOOLS[0]!, group: "elsewhere" } as unknown as ToolEntry;
    const ids = buildTourSteps(HOME_TOOL, [renamed, extra]).map((step) => `${step.id}:${step.eyebrow ?? ""}`);
    expect(ids).toEqual(["welcome:", "sidebar:The window", "home:Start here", `${TOOLS[0]!.id}:Pages`, "pagebar:The window", "statusbar:The window", "finish:"]);
  });
});
