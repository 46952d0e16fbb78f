import { House } from "lucide-react";
import { describe, expect, it } from "vitest";

import { TOOL_GROUPS, TOOLS } from "../foundation/tools/toolRegistry";
import { helpNavigation, helpTopicById, helpTopicForPage, helpTopicText, searchableHelpTopics, searchHelp } from "./helpSearch";
import { HELP_TOPICS } from "./helpTopics";
import type { HelpTopic } from "./helpTypes";

const all = searchableHelpTopics(TOOLS);
const top = (query: string) => searchHelp(query, all).map((result) => [result.topic.id, result.score, result.snippet] as const);

describe("the topics", () => {
  it("are 23 with unique ids, all of them searchable with the registry's pages", () => {
    expect(HELP_TOPICS).toHaveLength(23);
    expect(new Set(HELP_TOPICS.map((topic) => topic.id)).size).toBe(23);
    expect(all).toHaveLength(23);
  });

  it("leave out a topic of a page that is not in the tool list, but keep Home and Help", () => {
    expect(searchableHelpTopics([]).map((topic) => topic.tabId).filter(Boolean)).toEqual(["home", "help"]);
  });

  it.each([
    ["gradebook", "gradebook"],
    ["home", "home"],
    ["logo-settings", "logo-settings"],
    ["excel-import-test", undefined],
    [null, undefined],
  ])("the topic of page %s is %s", (page, id) => {
    expect(helpTopicForPage(page)?.id).toBe(id);
  });

  it("finds a topic by its id", () => {
    expect(helpTopicById("faq")?.title).toBe("Frequently asked questions");
    expect(helpTopicById("nothing")).toBeUndefined();
  });
});

describe("helpTopicText", () => {
  it("lists title, summary, then per section heading, text, code, points, steps, table cells and the questions with answers", () => {
    const topic: HelpTopic = {
      id: "t",
      title: "Title",
      summary: "Summary",
      icon: House,
      sections: [
        { heading: "One", text: "Para", code: "a\nb", points: ["P1", ""], steps: ["S1"], table: { columns: ["Hidden head"], rows: [["C1", "C2"]] }, faq: [{ q: "Q?", a: "A." }] },
        { heading: "Two" },
      ],
    };
    expect(helpTopicText(topic)).toBe("Title\nSummary\nOne\nPara\na\nb\nP1\nS1\nC1\nC2\nQ?\nA.\nTwo");
  });
});

describe("searchHelp", () => {
  it("ranks the title with the phrase first: Keyboard gives Keyboard shortcuts 115 with its title line", () => {
    expect(top("Keyboard")[0]).toEqual(["shortcuts", 115, "Keyboard shortcuts"]);
  });

  it("counts the words in the title when the phrase is nowhere, and keeps topic order for equal scores", () => {
    const results = top("grade book export");
    expect(results[0]).toEqual(["gradebook", 20, "Grade Book"]);
    const rest = results.slice(1);
    expect(rest.every(([, score]) => score < 20)).toBe(true);
    const zero = rest.filter(([, score]) => score === 0).map(([id]) => id);
    expect(zero).toEqual(HELP_TOPICS.map((topic) => topic.id).filter((id) => zero.includes(id)));
  });

  it.each([
    ["blanks only", "   ", 0],
    ["a word found nowhere", "zzqx", 0],
    ["every word must occur", "keyboard zzqx", 0],
  ])("gives nothing for %s", (_, query, count) => {
    expect(searchHelp(query, all)).toHaveLength(count);
  });

  it("matches words as plain substrings, ignoring case and extra blanks", () => {
    const ids = searchHelp("  LATE   ", all).map((result) => result.topic.id);
    expect(ids).toContain("grading-tool");
    expect(searchHelp("late", all).map((result) => result.topic.id)).toEqual(ids);
  });

  const long = (line: string): HelpTopic[] => [{ id: "x", title: "X", summary: "Sum", icon: House, sections: [{ heading: "H", text: line }] }];
  it.each([
    ["a hit within 50 characters: no leading mark", `${"a".repeat(30)} needle ${"b".repeat(20)}`, `${"a".repeat(30)} needle ${"b".repeat(20)}`],
    ["a hit further in: cut 50 before it", `${"a".repeat(80)} needle`, `\u2026${"a".repeat(49)} needle`],
    ["a line longer than 140 from the cut: a trailing mark", `needle ${"c".repeat(200)}`, `needle ${"c".repeat(133)}\u2026`],
    ["both ends cut", `${"a".repeat(60)}needle${"c".repeat(200)}`, `\u2026${"a".repeat(50)}needle${"c".repeat(84)}\u2026`],
  ])("snippet: %s", (_, line, snippet) => {
    expect(searchHelp("needle", long(line))[0]?.snippet).toBe(snippet);
  });

  it("takes the snippet at the first word when the phrase is not in the text", () => {
    expect(searchHelp("needle sum", long("a needle here"))[0]).toMatchObject({ score: 0, snippet: "a needle here" });
  });
});

describe("helpNavigation", () => {
  it("gives Getting started with Home second, one group per tool group, and Reference with Using Help", () => {
    const nav = helpNavigation(TOOLS, TOOL_GROUPS).map((group) => [group.label, group.topics.map((topic) => topic.title)]);
    expect(nav).toEqual([
      ["Getting started", ["Welcome to ScoreHarbour", "Home", "Take the tour", "When ScoreHarbour opens", "Project folders", "Saving, versions and backups"]],
      ["Libraries", ["Assignments", "Rubrics"]],
      ["Prepare", ["Assignment Details", "AI Rubric Prompt", "Rubric Builder", "Lesson Planner"]],
      ["Grade", ["Class Manager", "Grading Tool", "Grade Book", "Calculators"]],
      ["Settings", ["Policy Manager", "Logo Settings"]],
      ["Reference", ["Using Help", "Keyboard shortcuts", "Privacy & security", "Troubleshooting", "Frequently asked questions"]],
    ]);
  });

  it("leaves out a group without topics", () => {
    expect(helpNavigation([], [{ id: "libraries", label: "Libraries" }]).map((group) => group.label)).toEqual(["Getting started", "Reference"]);
  });
});
