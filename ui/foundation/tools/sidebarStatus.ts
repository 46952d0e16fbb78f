// The badges the sidebar shows beside its pages, worked out from what the
// session, the project, the library, the policies and the logo hold.

import { codeOfInfo } from "../model/assignmentCodes";
import type { ClassList, GradingSession } from "../model/class-list/classListTypes";
import { gradingProgressSummary } from "./gradingProgress";

export type SidebarBadgeTone = "good" | "active" | "neutral" | "muted";

export interface SidebarBadge {
  text: string;
  tone: SidebarBadgeTone;
}

export type SidebarStatus = Readonly<Record<string, SidebarBadge | undefined>>;

export interface SidebarInputs {
  rubricTitle: unknown;
  activeAssignment: { letter?: unknown; number?: unknown } | null;
  assignmentCount: number;
  /** The current project's library rubrics that are not archived. */
  libraryRubricCount: number;
  classList: Pick<ClassList, "students" | "gradingProgress" | "courseMetadata"> | null;
  gradingSession: Pick<GradingSession, "active">;
  hasActivePolicy: boolean;
  hasLogo: boolean;
}

const count = (n: number): string => String(n);

function capitalised(text: string): string {
  return text === "" ? text : `${text.charAt(0).toUpperCase()}${text.slice(1)}`;
}

export function sidebarBadges(inputs: SidebarInputs): SidebarStatus {
  const badges: Record<string, SidebarBadge> = {};
  if (typeof inputs.rubricTitle === "string" && inputs.rubricTitle.trim() !== "") {
    badges["ai-prompt-generator"] = { text: "Ready", tone: "good" };
    badges["rubric-creator"] = { text: "Ready", tone: "good" };
  }

  const activeCode = codeOfInfo(inputs.activeAssignment);
  if (activeCode !== "") badges["assignment-library"] = { text: activeCode, tone: "active" };
  else if (inputs.assignmentCount > 0) badges["assignment-library"] = { text: count(inputs.assignmentCount), tone: "neutral" };

  if (inputs.libraryRubricCount > 0) badges["rubric-library"] = { text: count(inputs.libraryRubricCount), tone: "neutral" };

  const students = Array.isArray(inputs.classList?.students) ? inputs.classList.students.length : 0;
  if (students > 0) {
    badges["class-manager"] = { text: count(students), tone: "neutral" };
    badges["gradebook"] = { text: count(students), tone: "neutral" };
  }

  if (inputs.gradingSession.active) {
    const { percentage } = gradingProgressSummary(inputs.classList);
    badges["grading-tool"] = { text: `${percentage}%`, tone: percentage === 100 ? "good" : "active" };
  }

  if (inputs.hasActivePolicy) {
    const stored = inputs.classList?.courseMetadata?.programType;
    const programType = typeof stored === "string" && stored !== "" ? stored : "degree";
    badges["policy-manager"] = { text: capitalised(programType), tone: "muted" };
  }

  if (!inputs.hasLogo) badges["logo-settings"] = { text: "None", tone: "muted" };
  return badges;
}
