// The user guide: every topic is held here, so Help works without a network.

import {
  BookOpen,
  Calculator,
  CalendarDays,
  CircleQuestionMark,
  ClipboardList,
  Compass,
  FileText,
  FolderOpen,
  GraduationCap,
  History,
  House,
  Image,
  Keyboard,
  Library,
  Route,
  Save,
  Settings,
  Shield,
  Sparkles,
  Table2,
  TriangleAlert,
  Users,
} from "lucide-react";

import { CLASS_LIST_TYPES_TEXT } from "../foundation/model/class-list/classListFileTypes";
import type { HelpTopic } from "./helpTypes";

const PROJECT_TREE = [
  "ARTS71030 Fall 2025/",
  "  scoreharbour-project.json",
  "  Assignments/",
  "    A2 - Pendulum/",
  "      assignment.json        (Assignment Details)",
  "      rubric.json            (its rubric)",
  "      Sessions/              (saved versions v001, v002, \u2026)",
  "      Exports/",
  "      Feedback Files/        (files given to each student)",
  "  Rubrics/",
  "  Class Lists/",
  "  Gradebooks/",
  "  Sessions/",
  "  Exports/",
].join("\n");

export const HELP_TOPICS: readonly HelpTopic[] = Object.freeze([
  {
    id: "overview",
    title: "Welcome to ScoreHarbour",
    group: "start",
    icon: Compass,
    summary:
      "ScoreHarbour Desktop helps you set up assignments and rubrics, grade students with detailed feedback and keep a grade book. Everything runs and stays on this computer.",
    sections: [
      {
        heading: "The window",
        points: [
          "Sidebar: every page, grouped by job (Libraries, Prepare, Grade, Settings), with New, Open and Save beside the app name.",
          "Session card: the assignment you are working on; click it to rename the session or set a timer.",
          "Page bar: the page\u2019s own commands, with one blue button for the usual next step.",
          "Status bar: whether your work is saved, the open session file, autosave, grading progress, the grading policy and the zoom level.",
        ],
      },
      {
        heading: "A typical term",
        steps: [
          "Set up: on Home, choose or create the project folder for the course.",
          "Bring in the class: import the class list in the Class Manager.",
          "Prepare: write the assignment in Assignment Details and build its rubric in the Rubric Builder.",
          "Grade: mark each student in the Grading Tool and press Finalize & Next.",
          "Report: check the Grade Book, then export grades for your LMS or print a class report.",
        ],
      },
      {
        heading: "Where to start",
        text: "Open Home and work down its four numbered cards: the assignment, its rubric, the class and the program level. Each card shows a green tick once its step is done. If this is your first time, the two-minute tour shows you around the window.",
      },
    ],
    links: [
      { label: "Take the tour", action: "tour" },
      { label: "Go to Home", tabId: "home" },
    ],
  },
  {
    id: "tour",
    title: "Take the tour",
    group: "start",
    action: "tour",
    icon: Route,
    summary:
      "A two-minute walk through the window and every page in the sidebar. It opens by itself the first time ScoreHarbour starts after it is installed, and you can take it again at any time.",
    sections: [
      {
        heading: "Starting the tour",
        points: [
          "From Help: the Take the tour button at the top of this topic.",
          "From the menu: Help \u25b8 Take the Tour.",
          "From Home: the Take the tour link.",
        ],
      },
      {
        heading: "Moving through it",
        points: [
          "Next and Back: step forward and back; the arrow keys \u2192 and \u2190 do the same.",
          "Skip tour or Esc: closes it at any step. Your work is not touched.",
          "Go to Home: the last card ends the tour on Home.",
        ],
      },
      {
        heading: "What it covers",
        table: {
          columns: ["Part", "What you learn"],
          rows: [
            ["The window", "The sidebar and session card, the page bar\u2019s commands and the status bar."],
            ["Home", "Setting the project folder and the four setup steps."],
            ["Libraries", "Assignments and Rubrics."],
            ["Prepare", "Assignment Details, AI Rubric Prompt, Rubric Builder and Lesson Planner."],
            ["Grade", "Class Manager, Grading Tool, Grade Book and Calculators."],
            ["Settings", "Policy Manager, Logo Settings and Help."],
          ],
        },
      },
    ],
    links: [
      { label: "Go to Home", tabId: "home" },
      { label: "Welcome to ScoreHarbour", topic: "overview" },
    ],
  },
  {
    id: "start-screen",
    title: "When ScoreHarbour opens",
    group: "start",
    action: "start",
    icon: History,
    summary:
      "Each time ScoreHarbour opens it asks what you want to do: continue where you left off, open another project folder, or create a new one. Nothing is loaded until you choose.",
    sections: [
      {
        heading: "The three choices",
        table: {
          columns: ["Choice", "What happens"],
          rows: [
            ["Continue <project>", "Reopens the project you used last, and its last session when there is one, so you pick up where you stopped."],
            ["Open another project", "Lets you pick a different project folder; ScoreHarbour then works from that course\u2019s files."],
            ["New project folder\u2026", "Creates a fresh project folder for a new course, with its Assignments, Rubrics, Class Lists and other folders."],
          ],
        },
      },
      {
        heading: "Showing it, or not",
        points: [
          "Ask every time: clear the tick at the bottom of the start screen to stop it opening by itself.",
          "Any time: File \u25b8 Start Screen\u2026 or the button at the top of this topic shows it again.",
          "Not now: closes it and leaves you on Home with nothing loaded.",
        ],
      },
    ],
    links: [
      { label: "Show the start screen", action: "start" },
      { label: "Project folders", topic: "project-folders" },
      { label: "Go to Home", tabId: "home" },
    ],
  },
  {
    id: "project-folders",
    title: "Project folders",
    group: "start",
    icon: FolderOpen,
    summary:
      "A project folder holds everything for one course, the way a Maya project does: assignments, rubrics, class lists, gradebooks, saved sessions and exports. Set it on Home and the rest of the app works from it.",
    sections: [
      {
        heading: "Setting the project",
        points: [
          "New project: File \u25b8 New Project Folder\u2026 creates the folder and its sub-folders.",
          "Existing project: File \u25b8 Set Project\u2026 or the project card on Home points ScoreHarbour at a folder you already have.",
          "One course each: use a separate project folder for every course and term.",
        ],
      },
      { heading: "What is inside", code: PROJECT_TREE },
      {
        heading: "What the project drives",
        points: [
          "Assignments: the Assignments page lists the project\u2019s assignment folders.",
          "Rubrics: the Rubrics page shows the project\u2019s Rubrics folder.",
          "Exports: save dialogs start in the Exports folder of the active assignment, or of the project.",
          "Sessions: saved sessions of the project are listed on Home.",
        ],
      },
      {
        heading: "Bring in the basics",
        text: "A new project starts empty. Home offers to bring in what a course needs:",
        points: [
          `Class list: an Excel workbook (${CLASS_LIST_TYPES_TEXT}), copied into Class Lists.`,
          "Rubrics: rubric JSON files, copied into Rubrics.",
          "Assignments: assignment files, each given a folder of its own.",
          "Gradebook: an earlier grade book, copied into Gradebooks.",
        ],
      },
      {
        heading: "Assignment files ScoreHarbour understands",
        points: [
          "assignment.json: the details written in Assignment Details.",
          "rubric.json: the assignment\u2019s rubric, as the Rubric Builder saves it.",
          "Saved sessions: the session files in the assignment\u2019s Sessions folder.",
        ],
      },
      {
        heading: "One folder per assignment, no duplicates",
        points: [
          "Each assignment lives in exactly one folder under Assignments.",
          "Saving again writes over the assignment\u2019s own files instead of making copies.",
          "Renaming an assignment keeps its folder, so links to it do not break.",
        ],
      },
    ],
    links: [
      { label: "Go to Home", tabId: "home" },
      { label: "Open Assignments", tabId: "assignment-library" },
    ],
  },
  {
    id: "saving",
    title: "Saving, versions and backups",
    group: "start",
    icon: Save,
    summary:
      "Your work is saved automatically as you go. Autosave can save the session file every few minutes. Session files and versions let you keep, reopen and share particular points in your grading.",
    sections: [
      {
        heading: "Saved automatically",
        points: [
          "As you work: the session is kept on this computer a moment after every change; the status bar shows when it was last saved.",
          "Drafts: the Grading Tool keeps each student\u2019s record as a draft while you type.",
          "Closing: closing the window keeps your work; the next start can pick it up again.",
        ],
      },
      {
        heading: "Session files",
        points: [
          "File \u25b8 Save (Ctrl+S): writes the session to its file; the first time, you choose where.",
          "File \u25b8 Save As\u2026 (Ctrl+Shift+S): writes it to a new file.",
          "File \u25b8 Open\u2026 (Ctrl+O): opens a saved session file.",
          "Versions: on Home, Save new version keeps a numbered copy (v001, v002, \u2026) in the assignment\u2019s Sessions folder.",
        ],
      },
      {
        heading: "Autosave the session file",
        points: [
          "Turn it on: click autosave in the status bar, or File \u25b8 Autosave\u2026.",
          "How often: choose every few minutes.",
          "Where: over the same file, or as a new version each time.",
        ],
      },
      {
        heading: "Starting fresh",
        text: "File \u25b8 New Grading Session (Ctrl+N) clears the session so you can start another assignment; you are asked first when there is unsaved work. Your project folder and its files stay as they are.",
      },
      {
        heading: "Import and export",
        points: [
          "File \u25b8 Export Session (JSON)\u2026 (Ctrl+E): the whole session as one JSON file, to keep or share.",
          "File \u25b8 Import Session (JSON)\u2026 (Ctrl+I): brings such a file back in.",
        ],
      },
      {
        heading: "Session timer (optional)",
        points: [
          "Set it: click the session card in the sidebar.",
          "When it ends: the session\u2019s data is cleared, for shared or public computers.",
          "Warnings: you are warned before the time runs out.",
        ],
      },
    ],
    links: [{ label: "Go to Home", tabId: "home" }],
  },
  {
    id: "home",
    title: "Home",
    tabId: "home",
    icon: House,
    summary: "The page ScoreHarbour opens on. Set up the session here in four steps, then continue to the page you were using.",
    sections: [
      { heading: "Start here", text: "Choose the project folder for the course first. Everything else on Home works from it." },
      {
        heading: "Session strip",
        points: [
          "Assignment: the one you are working on, or none.",
          "Continue: takes you back to the page you were last on.",
          "Start on Home: decide whether ScoreHarbour opens here or on your last page.",
        ],
      },
      {
        heading: "The four steps",
        text: "Work down the numbered cards; each shows a green tick when done.",
        steps: [
          "Assignment: choose it from the project or create one.",
          "Rubric: pick the rubric to grade with, or build one.",
          "Class: load the class list.",
          "Program level: choose the program, which sets the grading policy.",
        ],
      },
      {
        heading: "Saved sessions",
        points: [
          "List: the project\u2019s saved sessions are on the right, newest first.",
          "Open: click one to continue it.",
          "New version: Save new version keeps a numbered copy of the current session.",
        ],
      },
      { heading: "All files in the project folder", text: "The file browser at the bottom lists every file of the project by kind, so you can open a rubric, class list or session directly." },
      {
        heading: "Page commands",
        points: [
          "Save \u25be: save the session, save it as a new file, or save a new version.",
          "Export \u25be: the rubric as JSON, or open the Exports folder.",
          "Take the tour: a walk through the window.",
        ],
      },
    ],
    links: [{ label: "Project folders", topic: "project-folders" }],
  },
  {
    id: "assignment-library",
    title: "Assignments",
    tabId: "assignment-library",
    icon: ClipboardList,
    summary:
      "The project\u2019s assignments in one list: each with its details, rubric, saved versions and exports, kept in its own folder. It needs a project folder.",
    sections: [
      {
        heading: "The list",
        points: [
          "One row per assignment: its number, title, weight, rubric and saved versions.",
          "Search and sort: type to filter, click a heading to sort.",
          "Status: whether the assignment has been saved and has a rubric.",
        ],
      },
      {
        heading: "Row commands",
        points: [
          "Open: makes it the assignment you are working on.",
          "Edit details: opens it in Assignment Details.",
          "Show folder: opens its folder in the file manager.",
        ],
      },
      {
        heading: "Page commands",
        points: [
          "New assignment: creates one in its own folder.",
          "Import: brings assignment files into the project.",
          "\u22ef \u25b8 Refresh: reads the project folder again.",
        ],
      },
      {
        heading: "New assignment, step by step",
        points: [
          "Details: title, number and weight.",
          "Rubric: choose one from the library or start a new one.",
          "Save: the folder and its assignment.json are made for you.",
        ],
      },
      {
        heading: "Bulk edit",
        text: "Select several assignments to change them together.",
        points: ["Weights and numbers: change them in a table, Enter moves down a column.", "Apply: nothing changes until you apply the edit."],
      },
    ],
    links: [{ label: "Open Assignment Details", tabId: "assignment-prompt-generator" }],
  },
  {
    id: "rubric-library",
    title: "Rubrics",
    tabId: "rubric-library",
    icon: Library,
    summary:
      "Your rubric library. With a project folder set, it is that project\u2019s rubrics, kept as files in its Rubrics folder; without one, the rubrics on this computer outside any project.",
    sections: [
      {
        heading: "The list",
        points: [
          "Search: finds rubrics by title and course.",
          "Filter by status: drafts, ready rubrics or archived ones.",
          "Sort: click a column heading.",
        ],
      },
      { heading: "Preview", text: "Select a rubric to see its criteria and levels without opening it. In the preview, the arrow keys step through the rubrics and Esc closes it." },
      {
        heading: "Commands",
        points: [
          "Open: loads the rubric into the Rubric Builder.",
          "Duplicate: makes a copy to change for another assignment.",
          "Archive: hides it from the list without deleting the file.",
          "Import: adds rubric JSON files to the library.",
        ],
      },
    ],
    links: [{ label: "Open Rubric Builder", tabId: "rubric-creator" }],
  },
  {
    id: "assignment-prompt-generator",
    title: "Assignment Details",
    tabId: "assignment-prompt-generator",
    icon: BookOpen,
    summary:
      "Write an assignment\u2019s details (title, number, weight, description, learning outcomes, resources) and turn them into a student-facing page for D2L or an AI prompt.",
    sections: [
      {
        heading: "Filling it in",
        points: [
          "Basics: title, assignment number, weight and due date.",
          "Description: what students do and what they hand in.",
          "Learning outcomes and resources: listed on the student page.",
        ],
      },
      {
        heading: "Outputs",
        points: [
          "Student page: an HTML assignment sheet with your school logo, ready to paste into your LMS.",
          "Rubric prompt: the details feed the AI Rubric Prompt page.",
        ],
      },
      {
        heading: "Opening and saving",
        points: ["Save: writes assignment.json in the assignment\u2019s folder.", "Open: reads an assignment file back in."],
      },
    ],
    links: [{ label: "Open AI Rubric Prompt", tabId: "ai-prompt-generator" }],
  },
  {
    id: "ai-prompt-generator",
    title: "AI Rubric Prompt",
    tabId: "ai-prompt-generator",
    icon: Sparkles,
    summary:
      "Build a detailed prompt that asks an AI assistant (Claude, ChatGPT, Gemini\u2026) to write a rubric as JSON, ready to import into the Rubric Builder. ScoreHarbour never grades with AI.",
    sections: [
      {
        heading: "How it works",
        steps: [
          "Fill in: the assignment, the number of levels and the criteria you want.",
          "Copy: the prompt goes to the clipboard.",
          "Paste: give it to the AI assistant of your choice and save its answer as a .json file.",
          "Import: open the file in the Rubric Builder, then check and finish the rubric.",
        ],
      },
      {
        heading: "Achievement levels",
        table: {
          columns: ["Levels", "Scale"],
          rows: [
            ["2", "Unacceptable, Acceptable"],
            ["3", "Unacceptable, Developing, Acceptable"],
            ["4", "Adds Exemplary"],
            ["5", "Adds Proficient"],
            ["6", "Adds Outstanding"],
            ["7", "Incomplete to Exceptional (default)"],
          ],
        },
      },
    ],
    links: [{ label: "Open Rubric Builder", tabId: "rubric-creator" }],
  },
  {
    id: "rubric-creator",
    title: "Rubric Builder",
    tabId: "rubric-creator",
    icon: FileText,
    summary: "Create and edit the session\u2019s rubric in four steps: Assignment, Achievement levels, Criteria and Overall feedback.",
    sections: [
      {
        heading: "The steps",
        steps: [
          "Assignment: the title, course and assignment details the rubric belongs to.",
          "Achievement levels: how many levels, their names and their points.",
          "Criteria: what you grade, each with a description per level.",
          "Overall feedback: the overall levels and their comments.",
        ],
      },
      {
        heading: "Criteria: Grid and Editor",
        points: ["Editor: one criterion at a time, with all its details.", "Grid: the whole rubric as a table; click a cell to edit it."],
      },
      {
        heading: "Scoring: points per level or custom points",
        text: "Choose how the rubric counts:",
        points: [
          "Points per level: every criterion uses the same points for each level.",
          "Custom: each criterion gets its own points or range per level.",
        ],
      },
      { heading: "Feedback library", text: "Each criterion can keep lists of strengths, improvements and general comments to pick from while grading." },
      {
        heading: "Commands",
        points: [
          "Use for Grading: sends the rubric to the Grading Tool.",
          "Export: the rubric as JSON or HTML, or print it.",
          "Import: opens a rubric JSON file, such as one an AI assistant wrote.",
        ],
      },
    ],
    links: [
      { label: "Open Rubrics", tabId: "rubric-library" },
      { label: "Open Grading Tool", tabId: "grading-tool" },
    ],
  },
  {
    id: "lesson-planner",
    title: "Lesson Planner",
    tabId: "lesson-planner",
    icon: CalendarDays,
    summary:
      "Plan a lesson with the BOPPPS model (Bridge-in, Objectives, Pre-assessment, Participatory learning, Post-assessment, Summary), the same basic planner as the web version.",
    sections: [
      {
        heading: "Planning a lesson",
        points: ["One card per stage: write what happens and how long it takes.", "Timing: the total time of the lesson is added up for you."],
      },
      {
        heading: "Saving and sharing",
        points: ["Save: keeps the plan with the project.", "Print or export: a clean page for you or a colleague."],
      },
    ],
    links: [{ label: "Open Assignment Details", tabId: "assignment-prompt-generator" }],
  },
  {
    id: "class-manager",
    title: "Class Manager",
    tabId: "class-manager",
    icon: Users,
    summary: "Import the class list from Excel, set the course details and program, and follow grading progress across the class.",
    sections: [
      {
        heading: "Importing a class list",
        points: [
          `Import: drop or choose an Excel workbook (${CLASS_LIST_TYPES_TEXT}). Its first sheet is read: the header row naming the student columns (ID, Name, Email, Program and the like), then one row per student.`,
          "When it fails: the line under the drop zone says what was wrong with the file, for example that it is no workbook or that no header row was found.",
          "Try a file first: the Excel Import Test page shows the students, course details and data quality it finds, without bringing the list into the session.",
          "Import Summary: after the import, the page shows the file, the import date, the data quality and the number of students.",
          "Reload: \u22ef \u25b8 Reload class list from Excel\u2026 brings in an updated list. New students are added and corrected details taken over; grades already given are kept, and students missing from the new file stay on the roster with their grades.",
          "Sample: Download Sample Template saves an example class list laid out the way the page reads it.",
        ],
      },
      {
        heading: "Course and program",
        points: ["Course details: code, name and section, printed on reports.", "Program: sets which grading policy the class is graded with."],
      },
      {
        heading: "Grading the class",
        points: [
          "Status: each student\u2019s badge reads Not Started, Draft or Final; the overview counts the final and draft grades and shows the class\u2019s completion.",
          "Grade: start the Grading Tool on any student.",
          "Exports: class grades as CSV or HTML, a class report and each student\u2019s report.",
        ],
      },
    ],
    links: [
      { label: "Open Excel Import Test", tabId: "excel-import-test" },
      { label: "Open Grading Tool", tabId: "grading-tool" },
    ],
  },
  {
    id: "grading-tool",
    title: "Grading Tool",
    tabId: "grading-tool",
    icon: GraduationCap,
    summary: "Grade one student at a time against the rubric, with written feedback, frame notes and files, and produce their report.",
    sections: [
      {
        heading: "Before you start",
        points: [
          "Rubric: load one, or send it from the Rubric Builder with Use for Grading.",
          "Class: load the class list in the Class Manager to grade student by student.",
          "Grade Book Project: choose the Grade Book column the grades go to.",
        ],
      },
      {
        heading: "Views",
        points: [
          "Editor: one card per criterion with its levels and comments.",
          "Grid: the rubric as a table; click a cell to choose a level.",
          "Quick: step through the criteria with the keyboard.",
        ],
      },
      {
        heading: "Feedback",
        points: [
          "Comments: write per criterion, or pick from the comment bank.",
          "Images and frame notes: attach pictures and notes to a criterion.",
          "Overall feedback: a summary for the whole assignment.",
        ],
      },
      {
        heading: "Feedback files",
        points: ["Attach: add files for the student, kept in the assignment\u2019s Feedback Files folder.", "Open: open an attached file from the list."],
      },
      { heading: "Late work", text: "Enter the days late and the late policy takes its penalty off the score; the panel on the right shows the score before and after." },
      {
        heading: "Finishing",
        points: [
          "Finalize & Next: saves the final grade to the Grade Book and moves to the next student.",
          "Report: print the student\u2019s grade report or export it as HTML or PDF.",
        ],
      },
    ],
    links: [
      { label: "Open Class Manager", tabId: "class-manager" },
      { label: "Open Grade Book", tabId: "gradebook" },
    ],
  },
  {
    id: "gradebook",
    title: "Grade Book",
    tabId: "gradebook",
    icon: Table2,
    summary: "All of the course\u2019s grade items in one table, with final grades and class statistics.",
    sections: [
      {
        heading: "Grade items",
        points: [
          "Columns: one per assignment or other grade item, with its maximum points and weight.",
          "Add an item: the toolbar adds a new column.",
          "Marks: click a cell to type a mark; Enter moves down the column.",
        ],
      },
      {
        heading: "Bulk edit grade items",
        points: ["Table: change names, points and weights of all items at once.", "Check: the weights are added up so you can see they reach 100%."],
      },
      {
        heading: "Students and statistics",
        points: [
          "Rows: one per student from the class list; add or remove students here too.",
          "Final grade: the weighted percentage and letter grade of each student.",
          "Statistics: the class average, highest and lowest mark of each item.",
        ],
      },
      {
        heading: "Saving and exporting",
        points: [
          "Export: the grade book as JSON, Excel or HTML.",
          "Import: a grade book, or one column of marks by student number.",
          "Print: a class report.",
        ],
      },
    ],
    links: [{ label: "Go to Home", tabId: "home" }],
  },
  {
    id: "calculators",
    title: "Calculators",
    tabId: "calculators",
    icon: Calculator,
    summary: "Quick grade sums using this session\u2019s grading policy: look up a grade, try out what-if scores, or work out a percentage.",
    sections: [
      {
        heading: "The three calculators",
        points: [
          "Grade lookup: the letter grade of a percentage.",
          "What-if: what a student needs on the remaining work to reach a grade.",
          "Percentage: turn marks into a percentage.",
        ],
      },
    ],
    links: [{ label: "Open Policy Manager", tabId: "policy-manager" }],
  },
  {
    id: "policy-manager",
    title: "Policy Manager",
    tabId: "policy-manager",
    icon: Settings,
    summary:
      "What this session grades with: the program level, the grading policy (letter grades, percentages, grade points and pass mark) for that level, and the late policy.",
    sections: [
      {
        heading: "This session grades with",
        text: "The top of the page shows the policies in use:",
        steps: ["Program level: chosen on Home or in the Class Manager.", "Grading policy: the default policy of that level.", "Late policy: the penalty for late work."],
      },
      {
        heading: "Grading scales tab",
        points: [
          "View and edit: each policy\u2019s letter grades, percentages and grade points.",
          "Default: make a policy the default of its program level.",
          "Share: export and import policies as JSON.",
        ],
      },
      {
        heading: "Late policies tab",
        points: ["Choose: the late policy of this session.", "Make your own: the penalty per day late.", "Per course: a policy kept for one course code."],
      },
    ],
    links: [{ label: "Open Calculators", tabId: "calculators" }],
  },
  {
    id: "logo-settings",
    title: "Logo Settings",
    tabId: "logo-settings",
    icon: Image,
    summary: "Your school\u2019s logo, printed at the top right of every report and export. Set it once; it is kept on this computer.",
    sections: [
      {
        heading: "Current logo",
        points: [
          "Choose logo\u2026: pick a PNG, JPG, SVG, GIF or WebP image under 5 MB, or drop one on the card.",
          "Replace logo\u2026: choose another one at any time.",
          "Remove: reports print without a logo until you choose another.",
        ],
      },
      { heading: "How it prints", text: "The sample page shows your logo in the real report header, for a student report, a class report and an assignment sheet. Download sample saves that page as an HTML file." },
      {
        heading: "Where it appears",
        points: [
          "Assignment Details: the assignment sheet.",
          "Rubric Builder: the rubric as HTML and printed.",
          "Grading Tool: the student grade report.",
          "Class Manager: the class report and individual reports.",
          "Grade Book: the grade book as HTML.",
        ],
      },
    ],
  },
  {
    id: "help",
    title: "Using Help",
    group: "reference",
    tabId: "help",
    icon: CircleQuestionMark,
    summary: "Search finds any word in these topics. F1 opens Help on the topic for the page you are on.",
    sections: [
      {
        heading: "Finding your way",
        points: [
          "Topics: the list on the left follows the sidebar.",
          "Search: type words in the box; topics with every word are listed, best first.",
          "F1: on any page, opens this guide on that page\u2019s topic.",
        ],
      },
    ],
  },
  {
    id: "shortcuts",
    title: "Keyboard shortcuts",
    group: "reference",
    icon: Keyboard,
    summary: "Keys for the commands in the menu bar.",
    sections: [
      {
        heading: "File",
        table: {
          columns: ["Keys", "Command"],
          rows: [
            ["Ctrl+N", "New grading session"],
            ["Ctrl+O", "Open\u2026"],
            ["Ctrl+S", "Save"],
            ["Ctrl+Shift+S", "Save As\u2026"],
            ["Ctrl+I", "Import session (JSON)\u2026"],
            ["Ctrl+E", "Export session (JSON)\u2026"],
          ],
        },
      },
      {
        heading: "View",
        table: {
          columns: ["Keys", "Command"],
          rows: [
            ["Ctrl+Shift+H", "Home"],
            ["Ctrl+1 \u2026 Ctrl+9", "The pages in sidebar order, from the top"],
            ["Ctrl+= / Ctrl+- / Ctrl+0", "Zoom in / out / actual size"],
            ["F11", "Full screen"],
            ["F1", "Help, on the topic for the page you are on"],
          ],
        },
      },
      {
        heading: "Editing",
        text: "Ctrl+Z / Ctrl+Y undo and redo, and Ctrl+X / C / V cut, copy and paste, in any text. In bulk edit tables, Enter moves down a column. In a rubric preview, the arrow keys step through the rubrics and Esc closes it.",
      },
    ],
  },
  {
    id: "privacy-security",
    title: "Privacy & security",
    group: "reference",
    icon: Shield,
    summary: "ScoreHarbour Desktop runs entirely on your computer. Student information is never sent over the internet.",
    sections: [
      {
        heading: "Where your data is",
        points: [
          "Settings and the open session: in the ScoreHarbour folder of your Documents folder (File \u25b8 Open Data Folder shows it).",
          "Course files: in the project folders you choose.",
          "Nothing online: ScoreHarbour has no account and sends nothing anywhere.",
        ],
      },
      {
        heading: "Good habits",
        points: [
          "Shared computers: set a session timer so the data is cleared when you are done.",
          "AI assistants: the prompts ScoreHarbour builds leave out students\u2019 names and details; check before you paste anything else.",
          "Backups: keep your project folders on a drive that is backed up.",
        ],
      },
    ],
  },
  {
    id: "troubleshooting",
    title: "Troubleshooting",
    group: "reference",
    icon: TriangleAlert,
    summary: "Fixes for common problems.",
    sections: [
      {
        heading: "Common problems",
        faq: [
          {
            q: "The rubric or class disappeared after New session",
            a: "New Grading Session starts with an empty session. Reopen the rubric and the class list from Home, or open the saved session from the list of saved sessions.",
          },
          {
            q: "A file I added to the project folder does not show",
            a: "ScoreHarbour reads the project folder when it opens and when you ask it to. Use \u22ef \u25b8 Refresh on the page, and check the file is in the right sub-folder.",
          },
          {
            q: "An assignment I saved still says \u201cNot saved yet\u201d",
            a: "The mark follows the assignment\u2019s file in its folder. Save it again from Assignment Details and refresh the Assignments page; if the folder was moved, open it from its new place.",
          },
          {
            q: "An assignment shows up twice, or its folder has loose copies",
            a: "Each assignment should have one folder. Remove the extra copy in the file manager, keeping the folder with assignment.json, then refresh.",
          },
          {
            q: "Grades went to the wrong Grade Book column",
            a: "The Grading Tool writes into the column chosen under Grade Book Project. Choose the right one and finalise the student again; move or clear the wrong marks in the Grade Book.",
          },
          {
            q: "A video will not attach",
            a: "Large videos are better shared as a link. Add the link to the feedback, or attach a shorter clip or a still image.",
          },
          {
            q: "The Excel class list will not import",
            a: `ScoreHarbour reads Excel workbooks (${CLASS_LIST_TYPES_TEXT}), from their first sheet: it needs a header row naming at least four of the student columns (Component, ID, Name, Email, Program, Level, Campus, Status), then one row per student. The Class Manager says under its error line what was wrong with the file. A CSV file or another kind of spreadsheet is not read: open it in your spreadsheet program and save it as an Excel workbook. The Excel Import Test page shows what ScoreHarbour finds in a file.`,
          },
          {
            q: "The logo is missing from exports",
            a: "Check on Logo Settings that a logo is set. Reports made before the logo was chosen do not have it: export them again.",
          },
          {
            q: "The taskbar or desktop icon did not change after an update",
            a: "The desktop keeps a cache of icons. Sign out and in again, or remove and add the launcher, to see the new icon.",
          },
          {
            q: "Something looks stuck",
            a: "Your work is saved as you go. Close the window and start ScoreHarbour again; the start screen offers to continue where you left off.",
          },
        ],
      },
    ],
    links: [{ label: "Open Excel Import Test", tabId: "excel-import-test" }],
  },
  {
    id: "faq",
    title: "Frequently asked questions",
    group: "reference",
    icon: CircleQuestionMark,
    summary: "Quick answers about ScoreHarbour.",
    sections: [
      {
        heading: "General",
        faq: [
          { q: "Do I need an account or the internet?", a: "No. ScoreHarbour runs entirely on this computer and needs neither an account nor a network connection." },
          { q: "What happens to my work when I close ScoreHarbour?", a: "It is kept. The session is saved as you work, and the next start offers to continue it." },
          {
            q: "Can I use ScoreHarbour on more than one computer?",
            a: "Yes: keep your project folders on a shared or synchronised drive, or carry session files with you. Settings such as the logo are kept on each computer.",
          },
          {
            q: "Which versions of Windows are supported?",
            a: "This edition of ScoreHarbour Desktop is made for Linux desktops: it runs on GTK 3 with WebKitGTK 4.1, as found in current Debian and Ubuntu releases.",
          },
        ],
      },
      {
        heading: "Projects and assignments",
        faq: [
          { q: "Do I have to use a project folder?", a: "No, but it helps: with one, rubrics, class lists, sessions and exports of a course stay together and are found by every page." },
          { q: "How do I reuse last term\u2019s course?", a: "Create a new project folder and bring in last term\u2019s rubrics and assignments from Home; class lists and grades start fresh." },
          {
            q: "Why does choosing an assignment not load my marks?",
            a: "Marks belong to sessions, not to the assignment. Open the assignment\u2019s saved session from Home to see them.",
          },
          { q: "How do I switch to another class?", a: "Save the current session, then load the other class list in the Class Manager or open that class\u2019s session." },
        ],
      },
      {
        heading: "Rubrics and grading",
        faq: [
          { q: "How many achievement levels should I use?", a: "Four or five levels suit most assignments. The default of seven gives the finest steps; fewer levels make grading quicker." },
          {
            q: "Can every criterion use the same points per level, like D2L?",
            a: "Yes. In the Rubric Builder choose points per level; every criterion then counts the same points for each level.",
          },
          { q: "Can I use the same rubric for several classes?", a: "Yes. Keep it in the rubric library and choose it for each session; changes in one session do not change the others." },
          { q: "How do late penalties work?", a: "The late policy takes a penalty per day late off the score. Choose it in the Policy Manager and enter the days late in the Grading Tool." },
          { q: "Does ScoreHarbour grade with AI?", a: "No. You choose every level and write every comment. An AI assistant can only help you draft a rubric or feedback, outside ScoreHarbour." },
        ],
      },
      {
        heading: "Policies and grades",
        faq: [
          { q: "What are the default grading policies?", a: "Brindlewood College policies for each program type are loaded to start. You can edit them or add your own in the Policy Manager." },
          { q: "Can different courses use different policies?", a: "Yes. Each program level has its own grading policy, and a late policy can be set for one course code." },
          {
            q: "How is the final grade worked out?",
            a: "Each grade item\u2019s percentage is weighted by its weight in the Grade Book, and the total is turned into a letter grade with the grading policy of the class\u2019s program.",
          },
        ],
      },
    ],
  },
]);
