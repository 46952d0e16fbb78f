import { describe, expect, it } from "vitest";

import { sampleSnapshot } from "../testing/sessionFixtures";
import {
  DAMAGED_DOCUMENT_MESSAGE,
  documentText,
  isGradebookShape,
  NEWER_VERSION_MESSAGE,
  NOT_A_DOCUMENT_MESSAGE,
  parseDocumentFile,
  wrapDocument,
} from "./sessionDocument";

describe("the session document", () => {
  it("wraps a snapshot as format, formatVersion, savedAt, session, indented by two spaces", () => {
    const snapshot = sampleSnapshot();
    const text = documentText(snapshot, "2031-09-02T08:30:00.000Z");
    expect(text.startsWith('{\n  "format": "ScoreHarbour",\n  "formatVersion": 1,\n  "savedAt": "2031-09-02T08:30:00.000Z",\n  "session": {\n    "rubric": null,')).toBe(true);
    expect(Object.keys(wrapDocument(snapshot))).toEqual(["format", "formatVersion", "savedAt", "session"]);
    expect(parseDocumentFile(text)).toEqual({ kind: "document", session: JSON.parse(JSON.stringify(snapshot)) as unknown });
  });
});

describe("parseDocumentFile", () => {
  it.each<[string, string, unknown]>([
    ["formatVersion 2", '{"format":"ScoreHarbour","formatVersion":2,"session":{}}', { kind: "invalid", message: NEWER_VERSION_MESSAGE }],
    ["no formatVersion", '{"format":"ScoreHarbour","session":{}}', { kind: "invalid", message: NEWER_VERSION_MESSAGE }],
    ["formatVersion as text", '{"format":"ScoreHarbour","formatVersion":"1","session":{}}', { kind: "invalid", message: NEWER_VERSION_MESSAGE }],
    ["session null", '{"format":"ScoreHarbour","formatVersion":1,"session":null}', { kind: "invalid", message: DAMAGED_DOCUMENT_MESSAGE }],
    ["session a text", '{"format":"ScoreHarbour","formatVersion":1,"session":"x"}', { kind: "invalid", message: DAMAGED_DOCUMENT_MESSAGE }],
    ["an older format version", '{"format":"ScoreHarbour","formatVersion":0.5,"session":{"a":1}}', { kind: "document", session: { a: 1 } }],
    ["the text 42", "42", { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["the text null", "null", { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["a quoted text", '"session"', { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["text that is not JSON", "{", { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["an empty gradebook", '{"projects":[],"students":[],"grades":{}}', { kind: "gradebook", gradebook: { projects: [], students: [], grades: {} } }],
    ["an empty object", "{}", { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["an object with no session member", '{"hello":1,"Rubric":{}}', { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["a session with one work member", '{"classList":null}', { kind: "sessionJson", session: { classList: null } }],
    ["a session with only its details", '{"sessionName":"Quiz"}', { kind: "sessionJson", session: { sessionName: "Quiz" } }],
    ["a list", "[1]", { kind: "invalid", message: NOT_A_DOCUMENT_MESSAGE }],
    ["another format", '{"format":"Other","projects":[],"students":[],"grades":{}}', { kind: "gradebook", gradebook: { format: "Other", projects: [], students: [], grades: {} } }],
  ])("reads %s", (_case, text, reading) => {
    expect(parseDocumentFile(text)).toEqual(reading);
  });
});

describe("isGradebookShape", () => {
  it.each<[unknown, boolean]>([
    [{ projects: [], students: [], grades: {} }, true],
    [{ projects: [], students: [], grades: [] }, true],
    [{ projects: [], students: [], grades: null }, false],
    [{ projects: {}, students: [], grades: {} }, false],
    [{ projects: [], grades: {} }, false],
    [null, false],
  ])("%j: %s", (value, shape) => {
    expect(isGradebookShape(value)).toBe(shape);
  });
});
