import { describe, expect, it } from "vitest";

import { CLASS_LIST_EXTENSIONS, CLASS_LIST_TYPES_TEXT } from "../foundation/model/class-list/classListFileTypes";
import { helpTopicById, helpTopicText } from "./helpSearch";
import { HELP_TOPICS } from "./helpTopics";

const FILE_TYPE = /(?<![\w.])\.[a-z][a-z0-9]{1,4}\b/gi;
const SPEAKS_OF_CLASS_LISTS = /class list|roster|excel/i;

/** Every line of Help that speaks of class lists, with the topic it stands in. */
const classListLines = HELP_TOPICS.flatMap((topic) =>
  helpTopicText(topic)
    .split("\n")
    .filter((line) => SPEAKS_OF_CLASS_LISTS.test(line))
    .map((line) => ({ topic: topic.id, line })),
);

describe("what Help says about class list files", () => {
  it("names the types the Class Manager reads, from the one shared list", () => {
    const importing = helpTopicById("class-manager")?.sections.find((section) => section.heading === "Importing a class list");
    expect(importing?.points?.[0]).toContain(`(${CLASS_LIST_TYPES_TEXT})`);
    const troubleshooting = helpTopicText(helpTopicById("troubleshooting") ?? HELP_TOPICS[0]!);
    expect(troubleshooting).toContain(`Excel workbooks (${CLASS_LIST_TYPES_TEXT})`);
  });

  it("names no other file type as a class list, and offers CSV only as something to convert", () => {
    const accepted = new Set<string>(CLASS_LIST_EXTENSIONS);
    const strays = classListLines.flatMap(({ topic, line }) => (line.match(FILE_TYPE) ?? []).filter((type) => !accepted.has(type.toLowerCase())).map((type) => `${topic}: ${type}`));
    expect(strays).toEqual([]);
    const csv = classListLines.filter(({ line }) => /\bCSV\b/.test(line) && !/CSV file[^.]* is not read/.test(line));
    expect(csv).toEqual([]);
  });

  it("names only badges the roster shows", () => {
    const grading = helpTopicById("class-manager")?.sections.find((section) => section.heading === "Grading the class");
    const status = grading?.points?.find((point) => point.startsWith("Status:"));
    expect(status).toContain("Not Started, Draft or Final");
    expect(helpTopicText(helpTopicById("class-manager") ?? HELP_TOPICS[0]!)).not.toMatch(/\bpending\b/i);
  });
});
