import { describe, expect, it } from "vitest";

import { readRubric } from "../../foundation/model/rubric";
import { fillRubricDefaults } from "../model/normalize";
import { createDefaultRubric, type Rubric } from "../model/rubricModel";
import { scoringModeOf } from "../model/scoring";
import * as files from "./rubricFiles";
import { levelClass, rubricHtml, rubricPrintHtml, styleColor, tint } from "./rubricHtml";

const NOW = new Date("2026-12-05T10:20:30.456Z");
const LOCAL = { now: NOW, localDate: () => "12/5/2026", localTime: () => "10:20 AM" };

function rubric(): Rubric {
  const base = createDefaultRubric();
  return {
    ...base,
    libraryId: "lib-1",
    assignmentInfo: { ...base.assignmentInfo, title: "Lab: Titration / Part 2", description: "Use <b>care</b>" },
    scoringMode: "custom",
    groups: [{ id: "g1", name: "Method", description: "", showTotals: true, levels: base.rubricLevels.slice(3) }],
    criteria: [
      { ...base.criteria[0]!, id: "c1", name: "Accuracy", maxPoints: 10, levels: { ...base.criteria[0]!.levels, exceptional: { description: "Exact", pointRange: "10" } } },
      { ...base.criteria[0]!, id: "c2", groupId: "g1", name: "Steps <i>", maxPoints: 5, levels: { acceptable: { description: "" } } },
    ],
  };
}

describe("rubric files", () => {
  it("writes the rubric in the file's key order, without its library link unless a draft keeps it", () => {
    // A rubric read with a member the program does not know: the file writes it after the rubric's own.
    const value = files.rubricFileValue(readRubric(Object.assign(rubric(), { extra: { kept: true } })));
    expect(Object.keys(JSON.parse(files.fileText(value)) as object)).toEqual(["assignmentInfo", "rubricLevels", "overallAchievementLevels", "groups", "criteria", "scoringMode", "extra"]);
    expect(files.rubricFileValue(rubric(), true).libraryId).toBe("lib-1");
    const back = files.rubricFromFile(JSON.parse(files.fileText(value)));
    expect(back.criteria.map((criterion) => criterion.name)).toEqual(["Accuracy", "Steps <i>"]);
    expect(back.groups?.[0]?.id).toBe("g1");
    expect(back.scoringMode).toBe("custom");
    expect(back.libraryId).toBeUndefined();
  });

  it("keeps a scoring mode it does not know, which scores as custom points", () => {
    const read = files.rubricFromFile({ ...JSON.parse(files.fileText(files.rubricFileValue(rubric()))), scoringMode: "percentOfTotal" });
    expect(scoringModeOf(read)).toBe("custom");
    expect((JSON.parse(files.fileText(files.rubricFileValue(read))) as Rubric).scoringMode).toBe("percentOfTotal");
  });

  it("gives a file without assignment details the default ones, as every other way in does", () => {
    const file = JSON.parse(files.fileText(files.rubricFileValue(rubric()))) as Record<string, unknown>;
    delete file.assignmentInfo;
    expect(files.rubricFromFile(file).assignmentInfo).toEqual({ title: "", description: "", weight: 25, passingThreshold: 60, totalPoints: 100 });
    expect(fillRubricDefaults(readRubric(file)).assignmentInfo).toEqual(files.rubricFromFile(file).assignmentInfo);
  });

  it.each<[string, (value: Rubric) => string, string]>([
    ["JSON", (value) => files.rubricFileName(value, NOW), "Lab: Titration / Part 2 - Dec 5 2026.json"],
    ["draft", files.draftFileName, "lab:_titration_/_part_2_draft.json"],
    ["HTML", files.htmlFileName, "rubric_lab__titration___part_2.html"],
  ])("names the %s file", (_kind, name, expected) => {
    expect(name(rubric())).toBe(expected);
  });

  it("names empty titles and criteria", () => {
    const empty = createDefaultRubric();
    expect(files.draftFileName(empty)).toBe("rubric_draft.json");
    expect(files.htmlFileName(empty)).toBe("rubric_untitled.html");
    // One "_" per character, also for one outside the basic plane.
    expect(files.htmlFileName({ ...empty, assignmentInfo: { ...empty.assignmentInfo, title: "Lab 🧪é" } })).toBe("rubric_lab___.html");
    expect(files.criterionFileName({ name: "" }, NOW)).toBe("Criterion_Untitled_2026-12-05.json");
    expect(files.criterionFileName({ name: "  Data & analysis!" }, NOW)).toBe("Criterion_Data_analysis_2026-12-05.json");
    expect(files.criterionFileName({ name: "été" }, NOW)).toBe("Criterion_t_2026-12-05.json");
    expect(files.criterionFileName({ name: "ééé" }, NOW)).toBe("Criterion__2026-12-05.json");
  });

  it("is a blank template of seven levels and one empty criterion that imports with 0 points", () => {
    const template = files.blankTemplate();
    expect(Object.keys(template)).toEqual(["assignmentInfo", "rubricLevels", "overallAchievementLevels", "criteria"]);
    expect(Object.keys((template.rubricLevels as object[])[0] as object)).toEqual(["level", "name", "description", "color", "multiplier", "overallComment"]);
    const read = files.rubricFromFile(template);
    expect(read.rubricLevels).toHaveLength(7);
    expect(read.criteria).toHaveLength(1);
    expect(read.criteria[0]?.maxPoints).toBe(0);
    expect(read.assignmentInfo.totalPoints).toBe(0);
  });

  it("moves a criterion between rubrics of the same level count, and refuses other counts and other files", () => {
    const exported = files.criterionExport(rubric(), "c1", NOW);
    expect(exported).toMatchObject({ schema: "scoreharbour-criterion", export_type: "criterion", created_at: NOW.toISOString(), rubric_context: { level_count: 7 } });
    const levels = (exported?.criterion as { levels: Record<string, Record<string, unknown>> }).levels;
    expect(levels.exceptional).toEqual({ label: "Exceptional", pointValue: 10, description: "Exact", customPointRange: "10" });
    expect(levels.incomplete).toEqual({ label: "Incomplete", pointValue: 0, description: "" });

    const into = files.importCriterion(createDefaultRubric(), JSON.parse(JSON.stringify(exported)), NOW);
    if (!into.ok) throw new Error(into.message);
    expect(into.message).toBe('Criterion "Accuracy" imported successfully.');
    expect(into.rubric.criteria.at(-1)).toMatchObject({ id: into.id, groupId: null, name: "Accuracy", maxPoints: 10, levels: { exceptional: { description: "Exact", pointRange: "10" } } });

    const four = { ...createDefaultRubric(), rubricLevels: createDefaultRubric().rubricLevels.slice(3) };
    const refused = files.importCriterion(four, exported, NOW);
    expect(refused.ok).toBe(false);
    if (!refused.ok) expect(refused.message).toContain("Level count mismatch: The imported criterion has 7 achievement levels, but the current rubric uses 4 levels.");
    expect(files.importCriterion(four, { schema: "other" }, NOW)).toMatchObject({ ok: false, message: expect.stringContaining("Invalid file: This does not appear") as unknown });
    expect(files.importCriterion(four, { schema: "scoreharbour-criterion", export_type: "criterion" }, NOW)).toEqual({ ok: false, message: "Invalid file: No criterion data found." });
  });

  it.each([
    ["the same four keys", createDefaultRubric().rubricLevels.slice(3), { description: "Sure", pointRange: 9 }],
    ["four other keys", ["level_1", "level_2", "level_3", "level_4"].map((level) => ({ level, name: level, multiplier: 1 })), { description: "" }],
  ])("moves a criterion of a four-level group into a four-level rubric with %s, its cells matched by key", (_case, rubricLevels, acceptable) => {
    const source = rubric();
    source.criteria[1] = { ...source.criteria[1]!, levels: { acceptable: { description: "Sure", pointRange: 9 } } };
    const exported = files.criterionExport(source, "c2", NOW);
    expect(exported?.rubric_context).toEqual({ level_count: 4, grading_scale_levels: ["acceptable", "emerging", "accomplished", "exceptional"] });
    const into = files.importCriterion({ ...createDefaultRubric(), rubricLevels }, JSON.parse(JSON.stringify(exported)), NOW);
    if (!into.ok) throw new Error(into.message);
    const cells = into.rubric.criteria.at(-1)?.levels ?? {};
    expect(Object.keys(cells)).toEqual(rubricLevels.map((level) => level.level));
    expect(Object.values(cells)[0]).toEqual(acceptable);
  });

  it.each<[unknown, unknown, number, number]>([
    [12, 30, 12, 30],
    ["12", " 30 ", 12, 30],
    ["", "heavy", 0, 0],
    [undefined, null, 0, 0],
  ])("exports a criterion worth %j with weight %j as %j points and weight %j, the points its cells count by", (maxPoints, weight, points, expectedWeight) => {
    const base = createDefaultRubric();
    const written = { ...base, criteria: [{ ...base.criteria[0]!, maxPoints, weight }] } as unknown as Rubric;
    const criterion = files.criterionExport(written, "criterion-1", NOW)?.criterion as { maxPoints: unknown; weight: unknown; levels: Record<string, { pointValue: number }> };
    expect([criterion.maxPoints, criterion.weight]).toEqual([points, expectedWeight]);
    expect(criterion.levels.exceptional?.pointValue).toBe(points);
  });

  it.each<[unknown, unknown, number, number]>([
    ["20", " 15 ", 20, 15],
    [20, 15, 20, 15],
    ["", "heavy", 0, 0],
    [null, undefined, 0, 0],
  ])("imports a criterion file worth %j with weight %j as %j points and weight %j, as a rubric file reads them", (maxPoints, weight, points, expectedWeight) => {
    const base = createDefaultRubric();
    const exported = files.criterionExport(base, "criterion-1", NOW);
    const file = JSON.parse(JSON.stringify({ ...exported, criterion: { ...(exported?.criterion as object), maxPoints, weight } })) as unknown;
    const into = files.importCriterion(base, file, NOW);
    if (!into.ok) throw new Error(into.message);
    const imported = into.rubric.criteria.at(-1);
    expect([imported?.maxPoints, imported?.weight]).toEqual([points, expectedWeight]);
    const read = files.rubricFromFile({ ...base, criteria: [{ ...base.criteria[0]!, maxPoints, weight }] }).criteria[0];
    expect([read?.maxPoints, read?.weight]).toEqual([points, expectedWeight]);
  });
});

describe("rubric layouts", () => {
  it.each<[unknown, string]>([
    ["#abc", "#abc"],
    ["#A1B2C3", "#A1B2C3"],
    ["teal", "teal"],
    ["red; background: url(x)", "#94a3b8"],
    ["", "#94a3b8"],
    [5, "#94a3b8"],
  ])("lets %j into a style as %j", (color, expected) => {
    expect(styleColor(color)).toBe(expected);
  });

  it("tints hexadecimal colours and greys the rest, and keeps level keys safe as class names", () => {
    expect(tint("#27ae60", 0.1)).toBe("rgba(39, 174, 96, 0.1)");
    expect(tint("#abc", 0.08)).toBe("rgba(170, 187, 204, 0.08)");
    expect(tint("teal", 0.1)).toBe("rgba(200, 200, 200, 0.1)");
    expect(levelClass('a"b c')).toBe("a_b_c");
  });

  it("escapes the rubric's texts and prints one table per group and one for the ungrouped criteria", () => {
    const html = rubricHtml(rubric(), LOCAL);
    expect(html).toContain("<title>Lab: Titration / Part 2 - Rubric</title>");
    expect(html).toContain("Use &lt;b&gt;care&lt;/b&gt;");
    expect(html).toContain("Steps &lt;i&gt;");
    expect(html).toContain("\uD83D\uDCC1 Method (5 points)");
    expect(html).toContain("\u2297 Ungrouped Criteria");
    expect(html).toContain('<td class="level-exceptional"><div class="points">10 pts</div><div>Exact</div></td>');
    expect(html).toContain("No description provided.");
    expect(html).toContain("Generated on 12/5/2026 at 10:20 AM.");
    const print = rubricPrintHtml(rubric(), LOCAL);
    expect(print).toContain("Method (5 pts)");
    expect(print).toContain("<strong>Assessment Rubric</strong> | Generated on 12/5/2026 at 10:20 AM");
    expect(print).not.toContain("required");
  });

  it.each([
    ["without keys", [{ name: "Low", multiplier: 0.5 }, { name: "High", multiplier: 1 }], "level_1"],
    ["with numbers as keys", [{ level: 1, name: "Low", multiplier: 0.5 }, { level: 2, name: "High", multiplier: 1 }], "1"],
  ])("lays out a hand-written rubric whose levels come %s, with their points", (_case, rubricLevels, firstKey) => {
    const written = { rubricLevels, criteria: [{ id: "a", name: "Voice", maxPoints: 10 }] };
    for (const layout of [rubricHtml, rubricPrintHtml]) {
      const html = layout(written, LOCAL);
      expect(html).toContain(`<td class="level-${firstKey}"><div class="points">5 pts</div>`);
      expect(html).toContain(`.level-${firstKey} {`);
    }
  });

  it("prints no ungrouped table when every criterion is in a group", () => {
    const grouped = rubric();
    grouped.criteria = grouped.criteria.map((criterion) => ({ ...criterion, groupId: "g1" }));
    expect(rubricHtml(grouped, LOCAL)).not.toContain("Ungrouped Criteria");
  });
});
