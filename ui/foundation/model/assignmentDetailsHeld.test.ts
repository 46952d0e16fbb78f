import { describe, expect, it } from "vitest";

import { initialAssignmentPromptFormData } from "../assessment/sessionRecords";
import { defaultAssignmentDetails, type AssignmentDetails } from "./assignmentDetails";
import { holdsAssignmentDetails } from "./assignmentDetailsHeld";

const shown = defaultAssignmentDetails();
const outcome = (text: string) => ({ id: 1, number: "1", text, type: "CLO" as const });
const link = (label: string, url: string) => ({ id: 1, label, url, category: "handout" });

describe("the session holds Assignment Details", () => {
  it.each<[string, Partial<AssignmentDetails>, boolean]>([
    // What the session has before anyone types.
    ["a fresh session's first form, with its empty link list", initialAssignmentPromptFormData(), false],
    ["nothing at all", {}, false],
    ["the page's default record, as opening the page stores it", shown, false],
    ["the default record over the first form", { ...initialAssignmentPromptFormData(), ...shown }, false],
    ["the rationale's lead-in as the editor writes it back", { ...shown, rationale: "<p>This assignment will evaluate the following Course Learning Outcomes:</p>" }, false],
    ["fields the editor emptied, and blanks", { ...shown, assignmentDescription: "<p></p><p><br></p>", directions: "<p>&nbsp;</p>", courseCode: "   " }, false],
    ["outcomes without text and a link without name or address", { ...shown, clos: [outcome(" ")], hyperlinks: [link("", " ")] }, false],
    ["the first form's own texts", { ...initialAssignmentPromptFormData(), assignmentType: "Essay", topic: "Rivers" }, false],
    // A field the user fills.
    ["a title", { assignmentTitle: "Essay" }, true],
    ["a subject area alone", { ...shown, subjectArea: "Biology" }, true],
    ["a course code alone", { courseCode: "BIO101" }, true],
    ["a description", { ...shown, assignmentDescription: "<p>Write it</p>" }, true],
    ["a description that is a picture", { ...shown, assignmentDescription: '<p><img src="data:image/png;base64,AA=="></p>' }, true],
    ["a rationale of one's own", { ...shown, rationale: "<p>It checks the lab skills.</p>" }, true],
    ["another assignment number", { ...shown, assignmentNumber: "3" }, true],
    ["a due week", { dueWeek: "5" }, true],
    ["a custom due date", { dueDateCustom: "2031-09-20" }, true],
    ["an outcome's text", { ...shown, clos: [outcome(""), outcome("Argue a point")] }, true],
    ["a link's address", { ...initialAssignmentPromptFormData(), hyperlinks: [link("", "https://example.org/notes")] }, true],
    ["a link's name", { hyperlinks: [link("Handout", "")] }, true],
  ])("%s", (_what, details, held) => {
    expect(holdsAssignmentDetails(details)).toBe(held);
  });
});
