import { describe, expect, it } from "vitest";

import { classifyLink, cleanDownloadName, downloadFileName, isReadableDownload } from "./links";

const PAGE = "scoreharbour://app/index.html";

describe("classifyLink", () => {
  it.each([
    ["mailto:ada@example.org", "outside"],
    ["MAILTO:ada@example.org", "outside"],
    ["https://example.org/help", "outside"],
    ["http://example.org", "outside"],
    ["help.html", "page"],
    ["#top", "page"],
    ["/Example-Class-List.xlsx", "page"],
    ["scoreharbour://app/other.html", "page"],
    ["javascript:alert(1)", "refused"],
    ["file:///etc/passwd", "refused"],
    ["data:text/html,<b>x</b>", "refused"],
    ["other-app://open", "refused"],
    ["http://[bad", "page"],
  ])("%s is %s", (href, target) => {
    expect(classifyLink(href, PAGE)).toBe(target);
  });

  it("treats a web link to the page's own origin as the page's", () => {
    expect(classifyLink("http://localhost:5173/x", "http://localhost:5173/")).toBe("page");
    expect(classifyLink("http://localhost:5174/x", "http://localhost:5173/")).toBe("outside");
  });
});

describe("download names", () => {
  it.each([
    ["Grades: Term 1?.csv", "Grades_ Term 1_.csv"],
    ["...", "export"],
    ["report. . ", "report"],
    ["a<b>c\"d/e\\f|g*h\u0001i", "a_b_c_d_e_f_g_h_i"],
    ["", "export"],
  ])("%j is cleaned to %j", (name, cleaned) => {
    expect(cleanDownloadName(name)).toBe(cleaned);
  });

  it.each<[string | null, string, string]>([
    ["Class list.xlsx", "blob:scoreharbour://app/1", "Class list.xlsx"],
    [null, "/files/Grade%20Book%3A%20Fall.html", "Grade Book_ Fall.html"],
    ["", "/files/bad%E0%A4.txt", "bad%E0%A4.txt"],
    [null, "/", "export"],
    [null, "http://[bad", "export"],
  ])("download %j of %s saves as %j", (attribute, href, name) => {
    expect(downloadFileName(attribute, href, PAGE)).toBe(name);
  });

  it.each([
    ["blob:scoreharbour://app/5b1c", true],
    ["data:text/csv,a,b", true],
    ["/Example-Class-List.xlsx", true],
    ["https://example.org/a.pdf", false],
    ["file:///home/ada/a.pdf", false],
  ])("reads the bytes of %s: %s", (href, readable) => {
    expect(isReadableDownload(href, PAGE)).toBe(readable);
  });
});
