// The shape of the user guide's topics.

import type { LucideIcon } from "lucide-react";

import type { PageId } from "../foundation/tools/toolRegistry";

export type HelpGroup = "start" | "reference";
export type HelpAction = "tour" | "start";

export interface HelpFaqItem {
  q: string;
  a: string;
}

export interface HelpTable {
  columns: readonly string[];
  rows: readonly (readonly string[])[];
}

/** One titled part of a topic; its kinds show in the order text, points, steps, code, table, faq. */
export interface HelpSection {
  heading: string;
  text?: string;
  points?: readonly string[];
  steps?: readonly string[];
  code?: string;
  table?: HelpTable;
  faq?: readonly HelpFaqItem[];
}

/** A button under a topic: it opens a page, another topic, or the tour or the start prompt. */
export type HelpLink = { label: string } & ({ tabId: PageId } | { topic: string } | { action: HelpAction });

export interface HelpTopic {
  id: string;
  title: string;
  summary: string;
  icon: LucideIcon;
  group?: HelpGroup;
  tabId?: PageId;
  action?: HelpAction;
  sections: readonly HelpSection[];
  links?: readonly HelpLink[];
}

export const HELP_GROUP_LABELS: Readonly<Record<HelpGroup, string>> = Object.freeze({
  start: "Getting started",
  reference: "Reference",
});
