import { afterEach, describe, expect, it, vi } from "vitest";

import { getSchoolLogo, removeSchoolLogo, setSchoolLogo } from "../logo/logoStore";
import { escapeHtml } from "../text/escapeHtml";
import { assignmentHeaderHtml, reportHeaderHtml } from "./reportHeaders";
import { logoImgHtml, setReportLogoSource } from "./reportLogo";
import { reportStyles } from "./reportStyles";

const LOGO = "data:image/png;base64,iVBORw0KGgo=";

function withLogo(logo: string | null): void {
  if (logo === null) removeSchoolLogo();
  else setSchoolLogo({ data: logo, name: "crest.png", size: 120 });
}

function parse(html: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  return holder;
}

afterEach(() => {
  setReportLogoSource(getSchoolLogo);
  removeSchoolLogo();
});

describe("escapeHtml", () => {
  it("writes the five special characters as references", () => {
    expect(escapeHtml(`<b>"Tom" & 'Jerry'</b>`)).toBe("&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;");
    expect(escapeHtml("plain")).toBe("plain");
  });
});

describe("logoImgHtml", () => {
  it("is empty without a stored logo", () => {
    expect(logoImgHtml()).toBe("");
    withLogo("");
    expect(logoImgHtml()).toBe("");
  });

  it("gives the image with the default options", () => {
    withLogo(LOGO);
    expect(logoImgHtml()).toBe(
      `<img src="${LOGO}" alt="School Logo" class="school-logo" style="max-height: 80px; max-width: 300px; object-fit: contain; ">`,
    );
  });

  it("takes the caller's options and escapes every attribute value", () => {
    withLogo(`data:image/svg+xml,"><script>x</script>`);
    const html = logoImgHtml({ className: `a" onload="x`, alt: `Tom's <logo>`, style: "border: 0;", maxHeight: 40, maxWidth: 120 });
    expect(html).toBe(
      `<img src="data:image/svg+xml,&quot;&gt;&lt;script&gt;x&lt;/script&gt;" alt="Tom&#39;s &lt;logo&gt;" class="a&quot; onload=&quot;x" style="max-height: 40px; max-width: 120px; object-fit: contain; border: 0;">`,
    );
    const image = parse(html).querySelector("img");
    expect(image?.getAttribute("src")).toBe(`data:image/svg+xml,"><script>x</script>`);
    expect(image?.getAttribute("onload")).toBeNull();
  });

  it("answers no logo when reading it fails", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    setReportLogoSource(() => {
      throw new Error("storage refused");
    });
    expect(logoImgHtml()).toBe("");
    expect(warn).toHaveBeenCalled();
  });
});

describe("reportHeaderHtml", () => {
  it("uses the defaults of missing fields and shows no logo container without a logo", () => {
    const header = parse(reportHeaderHtml());
    expect(header.querySelector(".header h1")?.textContent).toBe("Grade Report");
    expect(header.querySelector(".meta")?.innerHTML).toBe("Rubric: Unnamed Rubric");
    expect(header.querySelector(".logo-container")).toBeNull();
  });

  it.each([
    ["code, name and section", { courseCode: "ANM101", courseName: "Animation", section: "02", rubricTitle: "Bounce" }, "<strong>ANM101</strong> – Animation | Section: 02<br>Rubric: Bounce"],
    ["code without a section", { courseCode: "ANM101", courseName: "Animation" }, "<strong>ANM101</strong> – Animation<br>Rubric: Unnamed Rubric"],
    ["a course name without a code is not shown", { courseName: "Animation", rubricTitle: "Bounce" }, "Rubric: Bounce"],
    ["an empty rubric title leaves the rubric line out", { courseCode: "X1", rubricTitle: "" }, "<strong>X1</strong> – <br>"],
  ])("meta line: %s", (_case, fields, meta) => {
    expect(parse(reportHeaderHtml(fields)).querySelector(".meta")?.innerHTML).toBe(meta);
  });

  it("shows user text as characters, never as markup", () => {
    const html = reportHeaderHtml({
      title: `<img src=x onerror="alert(1)">`,
      courseCode: "A&B",
      courseName: "<b>Bold</b>",
      section: `"1"`,
      rubricTitle: "Tom's",
    });
    const header = parse(html);
    expect(header.querySelector("b")).toBeNull();
    expect(header.querySelectorAll("img")).toHaveLength(0);
    expect(header.querySelector("h1")?.textContent).toBe(`<img src=x onerror="alert(1)">`);
    expect(header.querySelector(".meta")?.textContent).toBe(`A&B – <b>Bold</b> | Section: "1"Rubric: Tom's`);
    expect(html).toContain("&lt;b&gt;Bold&lt;/b&gt;");
  });

  it("puts the logo on the right with the report defaults, which the caller's options override", () => {
    withLogo(LOGO);
    const header = parse(reportHeaderHtml({ title: "Class" }));
    const image = header.querySelector(".logo-container img");
    expect(image).toHaveClass("report-logo");
    expect(image?.getAttribute("style")).toBe("max-height: 80px; max-width: 300px; object-fit: contain; margin-bottom: 10px;");
    expect(header.querySelector(".header")?.lastElementChild).toHaveClass("logo-container");

    const smaller = parse(reportHeaderHtml({}, { maxHeight: 60, maxWidth: undefined })).querySelector("img");
    expect(smaller?.getAttribute("style")).toBe("max-height: 60px; max-width: 300px; object-fit: contain; margin-bottom: 10px;");
  });

  it("lays the header out as a row", () => {
    const style = parse(reportHeaderHtml()).querySelector<HTMLElement>(".header")?.style;
    expect(style?.display).toBe("flex");
    expect(style?.justifyContent).toBe("space-between");
    expect(style?.alignItems).toBe("flex-start");
    expect(style?.borderBottom).toBe("2px solid rgb(30, 58, 138)");
  });
});

describe("assignmentHeaderHtml", () => {
  it.each([
    ["all fields", { title: "Bounce", assignmentNumber: "1", courseCode: "ANM101", weight: "10" }, "Assignment 1: Bounce", `<span style="font-weight: 500;">ANM101</span> | Weight: 10% of final grade`],
    ["a numeric weight of 0 is a weight", { title: "Quiz", assignmentNumber: 2, weight: 0 }, "Assignment 2: Quiz", "Weight: 0% of final grade"],
    ["no weight: the weight line is left out", { title: "Lab", assignmentNumber: "3", courseCode: "ANM101" }, "Assignment 3: Lab", `<span style="font-weight: 500;">ANM101</span>`],
    ["defaults", {}, "Assignment : Assignment", null],
  ])("%s", (_case, fields, heading, meta) => {
    const header = parse(assignmentHeaderHtml(fields));
    expect(header.querySelector(".assignment-info h1")?.textContent).toBe(heading);
    expect(header.querySelector(".assignment-meta")?.innerHTML ?? null).toBe(meta);
    expect(header.querySelector(".logo-container")).toBeNull();
  });

  it("escapes every field and uses the assignment logo defaults", () => {
    withLogo(LOGO);
    const header = parse(assignmentHeaderHtml({ title: "<i>Lab</i>", assignmentNumber: "<1>", courseCode: "A&B", weight: `"5"` }, { alt: "Crest" }));
    expect(header.querySelector("i")).toBeNull();
    expect(header.querySelector("h1")?.textContent).toBe("Assignment <1>: <i>Lab</i>");
    expect(header.querySelector(".assignment-meta")?.textContent).toBe(`A&B | Weight: "5"% of final grade`);
    const image = header.querySelector(".logo-container img");
    expect(image).toHaveClass("assignment-logo");
    expect(image?.getAttribute("alt")).toBe("Crest");
    expect(image?.getAttribute("style")).toBe("max-height: 60px; max-width: 300px; object-fit: contain; margin-bottom: 0;");
  });
});

describe("reportStyles", () => {
  it("is one style element whose rules parse", () => {
    const holder = parse(reportStyles());
    expect(holder.children).toHaveLength(1);
    const style = holder.querySelector("style");
    expect(style).not.toBeNull();
    document.head.append(style as HTMLStyleElement);
    const sheet = (style as HTMLStyleElement).sheet;
    const rules = Array.from(sheet?.cssRules ?? []);
    const selectors = rules.map((rule) => (rule as CSSStyleRule).selectorText ?? rule.cssText.split(" ")[0]);
    expect(selectors).toEqual([
      "@font-face",
      "body",
      ".header",
      ".school-logo, .report-logo",
      ".report-title",
      ".meta",
      ".table-container",
      "table",
      "th, td",
      "th",
      "tr:nth-child(even)",
      "tr:hover",
      ".footer",
      "@media",
    ]);
    // The bundled face comes inside the report, after the Windows faces.
    expect(reportStyles()).toMatch(/@font-face \{ font-family: 'Inter Variable';[^}]* src: url\(data:font\/woff2;base64,[A-Za-z0-9+/=]{1000,}\)/);
    expect((rules[1] as CSSStyleRule).style.fontFamily).toMatch(/Verdana, ["']Inter Variable["'], sans-serif$/);
    style?.remove();
  });
});
