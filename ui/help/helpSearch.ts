// Finding topics: by page, by id, by words, and the groups of the topic list. Pure.

import type { ToolEntry, ToolGroup } from "../foundation/tools/toolRegistry";
import { HELP_TOPICS } from "./helpTopics";
import { HELP_GROUP_LABELS, type HelpTopic } from "./helpTypes";

export interface HelpResult {
  topic: HelpTopic;
  score: number;
  snippet: string;
}

export interface HelpNavGroup {
  id: string;
  label: string;
  topics: readonly HelpTopic[];
}

const SNIPPET_LEAD = 50;
const SNIPPET_LENGTH = 140;

export function helpTopicForPage(page: string | null | undefined, topics: readonly HelpTopic[] = HELP_TOPICS): HelpTopic | undefined {
  if (page === null || page === undefined) return undefined;
  return topics.find((topic) => topic.tabId === page);
}

export function helpTopicById(id: string | null | undefined, topics: readonly HelpTopic[] = HELP_TOPICS): HelpTopic | undefined {
  return topics.find((topic) => topic.id === id);
}

/** The topics of pages that exist in the tool list, with Home, Help and every topic of no page. */
export function searchableHelpTopics(tools: readonly Pick<ToolEntry, "id">[], topics: readonly HelpTopic[] = HELP_TOPICS): HelpTopic[] {
  const pages = new Set<string>(["home", "help", ...tools.map((tool) => tool.id)]);
  return topics.filter((topic) => topic.tabId === undefined || pages.has(topic.tabId));
}

/** Everything a search looks at, one piece a line. */
export function helpTopicText(topic: HelpTopic): string {
  const pieces: (string | undefined)[] = [topic.title, topic.summary];
  for (const section of topic.sections) {
    pieces.push(section.heading, section.text, section.code, ...(section.points ?? []), ...(section.steps ?? []));
    for (const row of section.table?.rows ?? []) pieces.push(...row);
    for (const item of section.faq ?? []) pieces.push(item.q, item.a);
  }
  return pieces.filter((piece): piece is string => piece !== undefined && piece !== "").join("\n");
}

function snippetOf(text: string, term: string, summary: string): string {
  const line = text.split(/\r?\n/).find((candidate) => candidate.toLowerCase().includes(term)) ?? summary;
  const begin = Math.max(0, line.toLowerCase().indexOf(term) - SNIPPET_LEAD);
  const cut = line.slice(begin, begin + SNIPPET_LENGTH);
  return `${begin > 0 ? "\u2026" : ""}${cut}${line.length > begin + SNIPPET_LENGTH ? "\u2026" : ""}`;
}

/** The topics that hold every word of the query, best first; equal scores keep the topics' order. */
export function searchHelp(query: string | number | null | undefined, topics: readonly HelpTopic[]): HelpResult[] {
  const phrase = String(query ?? "").trim().toLowerCase().replace(/\s+/g, " ");
  const words = phrase === "" ? [] : phrase.split(" ");
  if (words.length === 0) return [];
  const results: HelpResult[] = [];
  for (const topic of topics) {
    const text = helpTopicText(topic);
    const lower = text.toLowerCase();
    if (!words.every((word) => lower.includes(word))) continue;
    const title = topic.title.toLowerCase();
    let score = title.includes(phrase) ? 100 : 0;
    score += 10 * words.filter((word) => title.includes(word)).length;
    if (lower.includes(phrase)) score += 5;
    const term = lower.includes(phrase) ? phrase : (words[0] ?? phrase);
    results.push({ topic, score, snippet: snippetOf(text, term, topic.summary) });
  }
  // Array sort is stable, so equal scores stay in topic order.
  return results.sort((a, b) => b.score - a.score);
}

/** The groups of the topic list: Getting started, one per tool group, then Reference; empty groups are left out. */
export function helpNavigation(
  tools: readonly Pick<ToolEntry, "id" | "group">[],
  groups: readonly Pick<ToolGroup, "id" | "label">[],
  topics: readonly HelpTopic[] = HELP_TOPICS,
): HelpNavGroup[] {
  const start = topics.filter((topic) => topic.group === "start");
  const home = helpTopicForPage("home", topics);
  const gettingStarted = [...start.slice(0, 1), ...(home === undefined ? [] : [home]), ...start.slice(1)];
  const nav: HelpNavGroup[] = [{ id: "start", label: HELP_GROUP_LABELS.start, topics: gettingStarted }];
  for (const group of groups) {
    const pageTopics = tools
      .filter((tool) => tool.group === group.id)
      .map((tool) => helpTopicForPage(tool.id, topics))
      .filter((topic): topic is HelpTopic => topic !== undefined && topic.group === undefined);
    nav.push({ id: group.id, label: group.label, topics: pageTopics });
  }
  nav.push({ id: "reference", label: HELP_GROUP_LABELS.reference, topics: topics.filter((topic) => topic.group === "reference") });
  return nav.filter((group) => group.topics.length > 0);
}
