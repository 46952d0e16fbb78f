import { describe, expect, it } from "vitest";

import { COMMENTS_FILE_TYPE, readCommentsFile } from "./readCommentsFile";

const file = (fields: object): string => JSON.stringify({ type: COMMENTS_FILE_TYPE, ...fields });

describe("reading a returned comments file", () => {
  it.each([
    ["", "There is nothing to import."],
    ["  \n ", "There is nothing to import."],
    ["no json here", "That does not look like a criterion comments file (no JSON found)."],
    ["{ cut off", "That does not look like a criterion comments file (no JSON found)."],
    ['} backwards {', "That does not look like a criterion comments file (no JSON found)."],
    ['{"type": }', "The JSON could not be read. Check that the whole file was copied and that it was not cut off."],
    ['{"type":"other", "comments": "<p>Hi</p>"}', "That is not a criterion comments file exported from the Grading Tool."],
    ['{"comments": "<p>Hi</p>"}', "That is not a criterion comments file exported from the Grading Tool."],
    [file({}), "The file has no comments or frame notes in it."],
    [file({ comments: 5, frameNotes: { n1: "x" } }), "The file has no comments or frame notes in it."],
    [file({ comments: null, frameNotes: "Your arc dips" }), "The file has no comments or frame notes in it."],
  ])("%j is refused: %j", (input, error) => expect(readCommentsFile(input)).toEqual({ error }));

  it.each([
    ["the whole file", file({ transferToken: "ct-1", criterion: { id: "c1", name: "Timing" }, comments: "<p>Hi</p>", frameNotes: [{ id: "n1", frame: "3", note: "Pop" }] }), {
      transferToken: "ct-1",
      criterion: { id: "c1", name: "Timing" },
      comments: "<p>Hi</p>",
      frameNotes: [{ id: "n1", note: "Pop" }],
    }],
    ["only frame notes, entries that are no objects dropped, a note without text kept as none", file({ frameNotes: [null, "n1", { id: 7, note: 3 }, { note: "Drift" }] }), {
      transferToken: "",
      criterion: { id: "", name: "" },
      comments: null,
      frameNotes: [{ id: "7", note: null }, { id: "", note: "Drift" }],
    }],
    ["numbers for the criterion and the tracking value as their text, a criterion block that is no object as none", file({ transferToken: 12, criterion: [1], comments: "" }), {
      transferToken: "12",
      criterion: { id: "", name: "" },
      comments: "",
      frameNotes: [],
    }],
    ["a criterion named by numbers", file({ criterion: { id: 4, name: 2024 }, comments: "x", frameNotes: "none" }), {
      transferToken: "",
      criterion: { id: "4", name: "2024" },
      comments: "x",
      frameNotes: [],
    }],
    ["the JSON out of an answer wrapped in a code block", `Here you go:\n\`\`\`json\n${file({ comments: "<p>Hi</p>" })}\n\`\`\`\nEnjoy!`, {
      transferToken: "",
      criterion: { id: "", name: "" },
      comments: "<p>Hi</p>",
      frameNotes: [],
    }],
  ])("%s", (_case, input, read) => expect(readCommentsFile(input)).toEqual({ file: read }));
});
