import { describe, expect, it } from "vitest";

import { SETTING } from "../../foundation/persistence/settingsKeys";
import { resetSettingsStoreForTests, settingsStore } from "../../foundation/persistence/settingsStore";
import {
  emptyLessonPlan,
  LESSON_PLAN_DRAFT_ASIDE_KEY,
  readLessonPlanDraft,
  writeLessonPlanDraft,
  isLessonPlanEmpty,
  lessonPlanFileName,
  lessonPlanHtml,
  lessonPlanJson,
  normalizeLessonPlan,
  parseLessonPlanFile,
  SAMPLE_LESSON_PLAN,
  totalLessonMinutes,
} from "./lessonPlan";

describe("reading a lesson plan file", () => {
  it.each([
    ["not json", "This file is not a lesson plan (it is not valid JSON)."],
    ["[1]", "This file is not a lesson plan."],
    ["3", "This file is not a lesson plan."],
    ['{"title": "x"}', "This file is not a BOPPPS lesson plan: it has none of the lesson plan sections."],
  ])("refuses %s", (text, error) => {
    expect(parseLessonPlanFile(text)).toEqual({ ok: false, error });
  });

  it("takes a plan into its shape", () => {
    const read = parseLessonPlanFile('\uFEFF{"reflections": "ok", "objective": ["a", "b", "c"], "activities": [], "summary": 5}');
    expect(read.ok && read.plan).toEqual({ ...emptyLessonPlan(), reflections: "ok", objective: "a\nb\nc", summary: "5" });
    const activities = normalizeLessonPlan({ activities: [{ duration: 10, facilitatorActivity: null }, "x"] }).activities;
    expect(activities).toEqual([
      { duration: "10", facilitatorActivity: "", materialsRequired: "" },
      { duration: "", facilitatorActivity: "", materialsRequired: "" },
    ]);
    expect(JSON.parse(lessonPlanJson(SAMPLE_LESSON_PLAN))).toEqual(SAMPLE_LESSON_PLAN);
  });
});

describe("the plan's minutes, emptiness and file name", () => {
  it("counts leading numbers above zero", () => {
    const plan = { ...emptyLessonPlan(), activities: ["15", "7,5", "10 min", "abc", "-5"].map((duration) => ({ duration, facilitatorActivity: "", materialsRequired: "" })) };
    expect(totalLessonMinutes(plan)).toBe(32.5);
    expect(totalLessonMinutes(SAMPLE_LESSON_PLAN)).toBe(60);
    const tenths = { ...emptyLessonPlan(), activities: ["2.1", "3,2"].map((duration) => ({ duration, facilitatorActivity: "", materialsRequired: "" })) };
    expect(totalLessonMinutes(tenths)).toBe(5.3);
    expect(lessonPlanHtml(tenths, false)).toContain('<td class="total">5.3</td>');
  });

  it("is empty only when every text is blank", () => {
    expect(isLessonPlanEmpty(emptyLessonPlan())).toBe(true);
    expect(isLessonPlanEmpty({ ...emptyLessonPlan(), summary: "  " })).toBe(true);
    expect(isLessonPlanEmpty({ ...emptyLessonPlan(), activities: [{ duration: "", facilitatorActivity: "", materialsRequired: "x" }] })).toBe(false);
  });

  it.each([
    ["A/B: Intro?", "json", "Lesson Plan - AB Intro.json"],
    ["  two\t words  ", "html", "Lesson Plan - two words.html"],
    ["", "json", "Lesson Plan 2026-03-04.json"],
    ["???", "json", "Lesson Plan 2026-03-04.json"],
    [`${"a".repeat(79)}😀 end`, "json", `Lesson Plan - ${"a".repeat(79)}😀.json`],
  ])("%j", (topic, extension, name) => {
    expect(lessonPlanFileName({ ...emptyLessonPlan(), lessonTopic: topic }, extension, new Date(Date.UTC(2026, 2, 4, 23)))).toBe(name);
  });
});

describe("the HTML page", () => {
  it("escapes texts and shows the total only when there are minutes", () => {
    const plan = { ...emptyLessonPlan(), lessonTopic: "a < b & \"c\"", bridgeIn: "one\ntwo" };
    const html = lessonPlanHtml(plan, false);
    expect(html).toContain("<title>BOPPPS Lesson Plan - a &lt; b &amp; &quot;c&quot;</title>");
    expect(html).toContain("one<br>two");
    expect(html).not.toContain("minutes in total");
    const sample = lessonPlanHtml(SAMPLE_LESSON_PLAN, true);
    expect(sample).toContain('<tr><td class="total">60</td><td colspan="3">minutes in total</td></tr>');
    expect(sample).toContain("font-size: 11px");
    expect(lessonPlanHtml(emptyLessonPlan(), false)).toContain("BOPPPS Lesson Plan - Untitled");
  });
});

describe("the draft", () => {
  it("comes back as it was written, and an unreadable one is kept aside", () => {
    resetSettingsStoreForTests();
    expect(readLessonPlanDraft()).toEqual(emptyLessonPlan());
    writeLessonPlanDraft(SAMPLE_LESSON_PLAN);
    expect(readLessonPlanDraft()).toEqual(SAMPLE_LESSON_PLAN);
    settingsStore.setItem(SETTING.lessonPlanDraft, '{"lessonTopic": "half');
    expect(readLessonPlanDraft()).toEqual(emptyLessonPlan());
    expect(settingsStore.getItem(LESSON_PLAN_DRAFT_ASIDE_KEY)).toBe('{"lessonTopic": "half');
  });
});
