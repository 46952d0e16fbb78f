import { describe, expect, it } from "vitest";

import { readSectionSwitches, scrubAddress, scrubProfile, scrubText } from "./scrub";

const jane = scrubProfile({ studentName: "Jane Doe", studentId: "4821", studentEmail: "jdoe@college.example", staffNames: ["Sam Lee", ""] });

describe("scrubbing a student's details", () => {
  it.each([
    ["Jane, great use of timing. Thanks, Jane.", "Great use of timing. Thanks."],
    ["I liked Jane's walk cycle.", "I liked the student's walk cycle."],
    ["Jane Doe showed this to Sam in class.", "the student showed this to the instructor in class."],
    ["Great work, Jane - keep going", "Great work, the student - keep going"],
    ["jane should review frame 12.", "jane should review frame 12."],
    ["JANE DOE: see frame 4.", "See frame 4."],
    ["Doe: look at the arcs", "Look at the arcs"],
    ["- Jane, fix the feet\n- ok", "- Fix the feet\n- ok"],
    ["Nice arcs, Jane\nNext line", "Nice arcs\nNext line"],
    ["Janet is not Jane.", "Janet is not the student."],
    ["Mail jdoe@college.example (jdoe) about 4821.", "Mail about."],
    ["Student no. 148210 counted", "Student no. 10 counted"],
    ["Sam’s note to Jane’s group", "the instructor’s note to the student’s group"],
  ])("%j → %j", (input, output) => expect(scrubText(input, jane)).toBe(output));

  const abby = scrubProfile({ studentName: "Abby Lane", studentId: "5512", studentEmail: "abby@college.example", staffNames: ["Sam Lee"] });
  it.each([
    ["Great work, Abby - keep going", "Great work, the student - keep going"],
    ["Abby, write to abby@college.example or ABBY@College.Example.", "Write to or."],
    ["great work abby, and Abby's arcs", "great work the student, and the student's arcs"],
    ["Ask abbyl99 about 5512", "Ask l99 about"],
  ])("with an e-mail whose local part is the first name: %j → %j", (input, output) => expect(scrubText(input, abby)).toBe(output));

  it("builds the profile from words, addresses and ids", () => {
    expect(scrubProfile({ studentName: "  O'Neil,  Mary-Jo  A. ", studentId: " 77 ", studentEmail: "mj@x.example", staffNames: ["Dr. Kim", "Kim Park"] })).toEqual({
      studentNames: ["O'Neil", "Mary-Jo"],
      staffNames: ["Dr", "Kim", "Park"],
      identifiers: ["mj@x.example", "77"],
    });
  });

  it("removes a short id only as a whole token", () => {
    const short = scrubProfile({ studentName: "", studentId: "77", studentEmail: "abc@x.example" });
    expect(scrubText("Id 77, score 1770, abc wrote", short)).toBe("Id, score 1770, abc wrote");
  });

  it("leaves text alone without a profile and gives nothing for nothing", () => {
    expect(scrubText("Jane", null)).toBe("Jane");
    expect(scrubText("", jane)).toBe("");
  });

  it("takes identifiers out of link addresses", () => {
    expect(scrubAddress("https://example.org/review?u=jdoe%40college.example&id=4821", jane)).toBe("https://example.org/review?u=&id=");
  });
});

describe("overall feedback switches", () => {
  it.each([
    [null, { general: true, strengths: true, improvements: true }],
    ["not json", { general: true, strengths: true, improvements: true }],
    ['{"strengths":false}', { general: true, strengths: false, improvements: true }],
    ['{"general":0,"improvements":false}', { general: true, strengths: true, improvements: false }],
  ])("%j reads %j", (stored, switches) => expect(readSectionSwitches(stored)).toEqual(switches));
});
