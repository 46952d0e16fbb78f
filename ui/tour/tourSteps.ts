// The cards of the guided tour: a welcome, the frame, Home and every page of
// the registry, then the page bar, the status bar and a closing card. Pure.

import type { LucideIcon } from "lucide-react";

import { CLASS_LIST_TYPES_TEXT } from "../foundation/model/class-list/classListFileTypes";
import { DATA_FOLDER_LABEL } from "../foundation/persistence/dataFolder";
import type { HomeToolEntry, ToolEntry, ToolGroupId, ToolTone } from "../foundation/tools/toolRegistry";

export interface TourStep {
  id: string;
  /** The `data-tour` value of what the card describes; none for the welcome and closing cards. */
  target?: string;
  eyebrow?: string;
  title: string;
  text: string;
  points?: readonly string[];
  icon?: LucideIcon;
  tone?: ToolTone;
}

interface TourText {
  text: string;
  points?: readonly string[];
}

export const TOUR_TEXTS: Readonly<Record<string, TourText>> = Object.freeze({
  home: {
    text: "Where every session starts. Set the project folder for the course, then work down four numbered cards.",
    points: [
      "Choose the assignment, its rubric, the class and the program level.",
      "A green tick marks each finished step; Continue takes you back to the page you were on.",
      "Saved sessions for the project are listed on the right.",
    ],
  },
  "assignment-library": {
    text: "The project\u2019s assignments in one list: details, rubric, saved versions and exports.",
    points: ["Open an assignment to make it the one you are grading.", "Select several to change them together."],
  },
  "rubric-library": {
    text: "Every rubric you have made or imported. Search, filter by status, open, copy or archive them.",
    points: ["With a project folder set, this is the project\u2019s Rubrics folder."],
  },
  "assignment-prompt-generator": {
    text: "Write up an assignment: description, deliverables, due date and criteria.",
    points: ["Exports a student-ready HTML page and feeds the rubric prompt."],
  },
  "ai-prompt-generator": {
    text: "Builds a prompt you paste into an AI assistant to draft a rubric as a JSON file.",
    points: ["Import the result into the Rubric Builder to check and finish it."],
  },
  "rubric-creator": {
    text: "Create and edit rubrics in steps: details, levels, then criteria in an editor or a grid.",
    points: ["Score by shared level points or a custom range per criterion.", "Use for Grading sends the rubric to the Grading Tool."],
  },
  "lesson-planner": {
    text: "Plan a lesson with the BOPPPS model, one card per stage.",
    points: ["Save it with the project, print it or export it."],
  },
  "class-manager": {
    text: `Import a class list from an Excel workbook (${CLASS_LIST_TYPES_TEXT}) and keep student details and course facts up to date.`,
    points: ["The list drives grading progress and the Grade Book rows."],
  },
  "grading-tool": {
    text: "Grade one student at a time: pick a level for each criterion, add feedback, attach files.",
    points: ["The score updates as you go in the panel on the right.", "Finalize & Next saves the grade and moves to the next student."],
  },
  gradebook: {
    text: "Every assignment as a column and every student as a row, with category weights and final grades.",
    points: ["Grades from the Grading Tool land here by themselves.", "Export for your LMS or print a class report."],
  },
  calculators: {
    text: "Quick answers: look up a letter grade, try what-if scores, or turn marks into percentages.",
  },
  "policy-manager": {
    text: "What this session grades with: the program level, its grading scale and the late policy.",
    points: ["Shared by every session at the same program level."],
  },
  "logo-settings": {
    text: "Add your school\u2019s logo to reports and exports, with a live preview of how it looks.",
  },
  help: {
    text: "The user guide, with a topic for every page and a search over all of it.",
    points: ["Press F1 on any page to open Help on that page\u2019s topic.", "You can take this tour again from here."],
  },
});

export const TOUR_GROUP_LABELS: Readonly<Partial<Record<ToolGroupId, string>>> = Object.freeze({
  libraries: "Libraries",
  prepare: "Prepare",
  grade: "Grade",
  settings: "Settings",
});

const WINDOW_EYEBROW = "The window";

function withPoints(step: TourStep, points: readonly string[] | undefined): TourStep {
  return points === undefined ? step : { ...step, points };
}

/** The steps in the order they are shown. */
export function buildTourSteps(home: Readonly<HomeToolEntry>, tools: readonly Readonly<ToolEntry>[]): TourStep[] {
  const homeText = TOUR_TEXTS[home.id];
  const steps: TourStep[] = [
    {
      id: "welcome",
      title: "Welcome to ScoreHarbour",
      text: "A quick look around: what each part of the window does and what every page is for. It takes about two minutes.",
      points: ["Everything runs and stays on this computer.", `Your work saves by itself in ${DATA_FOLDER_LABEL}.`],
    },
    {
      id: "sidebar",
      target: "sidebar",
      eyebrow: WINDOW_EYEBROW,
      title: "The sidebar",
      text: "Every page, grouped by job. New, Open and Save sit next to the app name.",
      points: [
        "The session card shows the assignment you are working on; click it to rename the session or set a timer.",
        "Collapse the sidebar to icons from the bottom of it.",
      ],
    },
    withPoints({ id: home.id, target: home.id, eyebrow: "Start here", title: home.name, text: homeText?.text ?? home.description, icon: home.icon }, homeText?.points),
  ];
  for (const tool of tools) {
    const texts = TOUR_TEXTS[tool.id];
    if (texts === undefined) continue;
    const step: TourStep = { id: tool.id, target: tool.id, eyebrow: TOUR_GROUP_LABELS[tool.group] ?? "Pages", title: tool.name, text: texts.text, icon: tool.icon };
    if (tool.tone !== undefined) step.tone = tool.tone;
    steps.push(withPoints(step, texts.points));
  }
  steps.push(
    {
      id: "pagebar",
      target: "pagebar",
      eyebrow: WINDOW_EYEBROW,
      title: "The page bar",
      text: "Each page\u2019s commands live up here: Import, Export \u25be, \u22ef More for rare ones, and one blue button for the usual next step.",
    },
    {
      id: "statusbar",
      target: "statusbar",
      eyebrow: WINDOW_EYEBROW,
      title: "The status bar",
      text: "Shows that your work is saved, the open session file, autosave (click it to save the file every few minutes, over itself or as a new version), grading progress, the grading policy and the zoom level.",
    },
    {
      id: "finish",
      title: "You\u2019re ready to go",
      text: "Start on Home: set a project folder for your course, then choose an assignment.",
      points: ["Press F1 on any page for help with it.", "Take this tour again any time from Help \u25b8 Take the tour."],
    },
  );
  return steps;
}
