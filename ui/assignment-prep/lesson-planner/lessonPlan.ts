// A BOPPPS lesson plan: its shape, reading one from a file or the draft,
// its minutes, its file name and its HTML page in the template layout.

import { isRecord } from "../../foundation/json/jsonValue";
import { SETTING } from "../../foundation/persistence/settingsKeys";
import { settingsStore } from "../../foundation/persistence/settingsStore";

export interface LessonActivity {
  duration: string;
  facilitatorActivity: string;
  materialsRequired: string;
}

export interface LessonPlan {
  lessonTopic: string;
  bridgeIn: string;
  objective: string;
  preAssessment: string;
  activities: LessonActivity[];
  postAssessment: string;
  summary: string;
  reflections: string;
}

type TextKey = Exclude<keyof LessonPlan, "activities">;
export const PLAN_TEXT_KEYS: readonly TextKey[] = ["lessonTopic", "bridgeIn", "objective", "preAssessment", "postAssessment", "summary", "reflections"];
const ACTIVITY_KEYS: readonly (keyof LessonActivity)[] = ["duration", "facilitatorActivity", "materialsRequired"];

/** Where an unreadable draft is kept before a new one replaces it. */
export const LESSON_PLAN_DRAFT_ASIDE_KEY = "scoreharbour.lessonPlan.draft.unreadable";

export const blankActivity = (): LessonActivity => ({ duration: "", facilitatorActivity: "", materialsRequired: "" });

export function emptyLessonPlan(): LessonPlan {
  return { lessonTopic: "", bridgeIn: "", objective: "", preAssessment: "", activities: [blankActivity()], postAssessment: "", summary: "", reflections: "" };
}

export const BOPPPS_STAGES = [
  { id: "bridge", letter: "B", name: "Bridge-In", planned: (plan: LessonPlan) => !blank(plan.bridgeIn) },
  { id: "objectives", letter: "O", name: "Objectives", planned: (plan: LessonPlan) => !blank(plan.objective) },
  { id: "pre", letter: "P", name: "Pre-Assessment", planned: (plan: LessonPlan) => !blank(plan.preAssessment) },
  { id: "participation", letter: "P", name: "Participation", planned: (plan: LessonPlan) => plan.activities.some((a) => !blank(a.facilitatorActivity)) },
  { id: "post", letter: "P", name: "Post-Assessment", planned: (plan: LessonPlan) => !blank(plan.postAssessment) },
  { id: "summary", letter: "S", name: "Summary", planned: (plan: LessonPlan) => !blank(plan.summary) },
] as const;

function blank(value: string): boolean {
  return value.trim() === "";
}

function asText(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (Array.isArray(value)) return value.map(asText).join("\n");
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return JSON.stringify(value) ?? "";
}

export function normalizeLessonPlan(value: unknown): LessonPlan {
  const plan = emptyLessonPlan();
  if (!isRecord(value)) return plan;
  for (const key of PLAN_TEXT_KEYS) plan[key] = asText(value[key]);
  if (Array.isArray(value.activities) && value.activities.length > 0) {
    plan.activities = value.activities.map((entry: unknown) => {
      const activity = blankActivity();
      if (isRecord(entry)) for (const key of ACTIVITY_KEYS) activity[key] = asText(entry[key]);
      return activity;
    });
  }
  return plan;
}

export type LessonPlanRead = { ok: true; plan: LessonPlan } | { ok: false; error: string };

const PLAN_KEYS = [...PLAN_TEXT_KEYS, "activities"];

export function parseLessonPlanFile(fileText: string): LessonPlanRead {
  let value: unknown;
  try {
    value = JSON.parse(fileText.replace(/^\uFEFF/, ""));
  } catch {
    return { ok: false, error: "This file is not a lesson plan (it is not valid JSON)." };
  }
  if (!isRecord(value)) return { ok: false, error: "This file is not a lesson plan." };
  if (!PLAN_KEYS.some((key) => Object.prototype.hasOwnProperty.call(value, key)))
    return { ok: false, error: "This file is not a BOPPPS lesson plan: it has none of the lesson plan sections." };
  return { ok: true, plan: normalizeLessonPlan(value) };
}

export function lessonPlanJson(plan: LessonPlan): string {
  return JSON.stringify(normalizeLessonPlan(plan), null, 2);
}

export function isLessonPlanEmpty(plan: LessonPlan): boolean {
  return PLAN_TEXT_KEYS.every((key) => blank(plan[key])) && plan.activities.every((a) => ACTIVITY_KEYS.every((key) => blank(a[key])));
}

export function activityMinutes(duration: string): number {
  const minutes = Number.parseFloat(duration.replace(",", "."));
  return Number.isFinite(minutes) && minutes > 0 ? minutes : 0;
}

export function totalLessonMinutes(plan: LessonPlan): number {
  const sum = plan.activities.reduce((total, activity) => total + activityMinutes(activity.duration), 0);
  // Tenths of minutes add up with binary noise (2.1 + 3.2 is 5.300000000000001); the total is shown as typed.
  return Math.round(sum * 1e9) / 1e9;
}

export function lessonPlanFileName(plan: LessonPlan, extension = "json", today: Date = new Date()): string {
  const topic = plan.lessonTopic
    .replace(/[<>:"/\\|?*]/g, "")
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f]/g, "")
    .replace(/\s+/g, " ")
    .trim();
  // Cut by characters, not UTF-16 units: half a character cannot be written in a file name.
  const cut = Array.from(topic).slice(0, 80).join("").trim();
  const stem = cut !== "" ? `Lesson Plan - ${cut}` : `Lesson Plan ${today.toISOString().slice(0, 10)}`;
  return `${stem}.${extension}`;
}

function cell(value: string): string {
  return value.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;").replace(/\r?\n/g, "<br>");
}

export const LESSON_PLAN_CREDIT =
  "BOPPPS Lesson Planning Template by Teaching and Learning Brindlewood, adapted from the Instructional Skills Workshop (ISW) Handbook for Participants.";

export function lessonPlanHtml(input: LessonPlan, forPrint: boolean): string {
  const plan = normalizeLessonPlan(input);
  const size = (screen: string, print: string): string => (forPrint ? print : screen);
  const total = totalLessonMinutes(plan);
  const rows = plan.activities
    .map(
      (a) =>
        `<tr class="activity"><td class="center">${cell(a.duration)}</td><td colspan="2">${cell(a.facilitatorActivity)}</td><td>${cell(a.materialsRequired)}</td></tr>`,
    )
    .join("\n");
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>BOPPPS Lesson Plan - ${cell(plan.lessonTopic.trim() || "Untitled")}</title>
<style>
@page { size: landscape; margin: 0.5in; }
body { font-family: "Segoe UI", Arial, sans-serif; color: #000; background: #fff; font-size: ${size("14px", "11px")}; margin: 0; padding: ${size("24px", "0")}; }
.page { max-width: ${size("1200px", "none")}; margin: 0 auto; }
header { text-align: center; border-bottom: 2px solid #000; margin-bottom: 12px; padding-bottom: 8px; }
h1 { font-size: ${size("24px", "16px")}; margin: 0 0 4px; }
header p { font-size: ${size("12px", "10px")}; margin: 0; }
table { width: 100%; border-collapse: collapse; border: 2px solid #000; table-layout: fixed; }
td, th { border: 1px solid #000; padding: ${size("10px", "4px")}; vertical-align: top; font-size: ${size("14px", "10px")}; text-align: left; overflow-wrap: anywhere; }
.label { background: #f0f0f0; font-weight: bold; }
.band { background: #000; color: #fff; font-weight: bold; text-align: center; }
.heading { background: #f0f0f0; font-weight: bold; }
.center { text-align: center; }
.activity td { height: ${size("70px", "48px")}; }
.total { text-align: center; font-weight: bold; background: #f7f7f7; }
</style>
</head>
<body>
<div class="page">
<header>
<h1>BOPPPS Lesson Planning Template</h1>
<p><strong>by Teaching and Learning Brindlewood</strong><br>(adapted from Instructional Skills Workshop (ISW) Handbook for Participants)</p>
</header>
<table>
<colgroup><col style="width: ${size("170px", "120px")}"><col><col style="width: ${size("170px", "120px")}"><col style="width: 26%"></colgroup>
<tr><td class="label">Lesson Topic</td><td colspan="3">${cell(plan.lessonTopic)}</td></tr>
<tr><td class="label">Bridge-In</td><td colspan="3">${cell(plan.bridgeIn)}</td></tr>
<tr><td class="label">Objective(s)</td><td>${cell(plan.objective)}</td><td class="label">Pre-Assessment</td><td>${cell(plan.preAssessment)}</td></tr>
<tr><td class="band" colspan="4">Presentation/Practice/Participation</td></tr>
<tr><td class="heading center">Duration<br>(in min.)</td><td class="heading" colspan="2">Facilitator or Learner Activity</td><td class="heading">Materials Required</td></tr>
${rows}
${total > 0 ? `<tr><td class="total">${total}</td><td colspan="3">minutes in total</td></tr>\n` : ""}<tr><td class="label">Post-Assessment</td><td>${cell(plan.postAssessment)}</td><td class="label">Summary</td><td>${cell(plan.summary)}</td></tr>
<tr><td class="label">Reflections on the Lesson</td><td colspan="3">${cell(plan.reflections)}</td></tr>
</table>
</div>
</body>
</html>
`;
}

export const SAMPLE_LESSON_PLAN: LessonPlan = Object.freeze({
  lessonTopic: "Introduction to Critical Thinking",
  bridgeIn:
    "Show an optical illusion and ask learners what they see. After a minute, reveal the second image hidden in it and ask: how often do we accept the first thing we see or read? Today we practise looking twice.",
  objective:
    "• Define critical thinking in their own words\n• Identify three common logical fallacies\n• Apply the CRAAP test to judge a source\n• Ask better questions in class discussions",
  preAssessment: "A quick poll: “How confident are you that you can spot a misleading headline?” (1–5), then two sample headlines to judge.",
  activities: [
    { duration: "15", facilitatorActivity: "Mini-lecture with interactive slides: what critical thinking is and why it matters.", materialsRequired: "Slides, projector, polling tool" },
    { duration: "20", facilitatorActivity: "Small groups analyse two news articles on the same event and list differences in claims and evidence.", materialsRequired: "Printed articles, chart paper, markers" },
    { duration: "10", facilitatorActivity: "Demonstration: logical fallacies in current events and advertisements; learners name each one.", materialsRequired: "Advertisement clips, fallacy cards" },
    { duration: "15", facilitatorActivity: "Pairs practise the CRAAP test on three websites and report one finding each.", materialsRequired: "Laptops, CRAAP checklist handout" },
  ],
  postAssessment: "Exit ticket with three questions: define critical thinking, name one fallacy with an example, and list the five CRAAP criteria.",
  summary: "Recap the key ideas, link them back to the illusion from the start, and preview next class: building an argument from evidence.",
  reflections: "What worked well:\n\nAreas for improvement:\n\nFor next time:",
});

/** The plan kept between runs; an unreadable draft is set aside first so nothing replaces it unseen. */
export function readLessonPlanDraft(): LessonPlan {
  const draft = settingsStore.getItem(SETTING.lessonPlanDraft);
  if (draft === null || draft === "") return emptyLessonPlan();
  try {
    return normalizeLessonPlan(JSON.parse(draft));
  } catch {
    settingsStore.setItem(LESSON_PLAN_DRAFT_ASIDE_KEY, draft);
    return emptyLessonPlan();
  }
}

export function writeLessonPlanDraft(plan: LessonPlan): void {
  settingsStore.setItem(SETTING.lessonPlanDraft, JSON.stringify(normalizeLessonPlan(plan)));
}
