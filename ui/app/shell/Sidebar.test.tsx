import { screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { argsOf } from "../../foundation/testing/hostScript";
import { TOOLS } from "../../foundation/tools";
import { showShell } from "./shellTestHarness";

const sidebar = () => screen.getByRole("navigation", { name: "Sections" });
const navItem = (name: string) => within(sidebar()).getByRole("button", { name });
const pageTitle = () => screen.getByRole("heading", { level: 1 });

describe("Sidebar", () => {
  it("lists Home and then every page under its group, in registry order, and switches pages on a click", async () => {
    const { user } = await showShell();
    const groups = within(sidebar()).getAllByRole("group");
    expect(groups.map((group) => group.getAttribute("aria-label"))).toEqual(["Libraries", "Prepare", "Grade", "Settings"]);
    expect(within(groups[1]!).getAllByRole("button").map((item) => item.getAttribute("data-tour"))).toEqual([
      "assignment-prompt-generator",
      "ai-prompt-generator",
      "rubric-creator",
      "lesson-planner",
    ]);
    expect(navItem("Home")).toHaveAttribute("aria-current", "page");
    expect(pageTitle()).toHaveTextContent("Home");

    for (const tool of TOOLS) {
      await user.click(navItem(tool.name));
      const item = navItem(tool.name);
      expect(item).toHaveAttribute("aria-current", "page");
      expect(item).toHaveClass("qz-nav-item", "is-active");
      expect(pageTitle()).toHaveTextContent(tool.name);
      expect(screen.getByText(`Page ${tool.id}`)).toBeInTheDocument();
    }
    expect(navItem("Home")).not.toHaveAttribute("aria-current");
    expect(sidebar().querySelectorAll(".is-active")).toHaveLength(1);
  });

  it("shows badges in their tones, the page's tone on its icon, and the key hint and description in the tooltip", async () => {
    await showShell({ badges: { "grading-tool": { text: "40%", tone: "active" }, "logo-settings": { text: "None", tone: "muted" } } });
    // An entry is named by the words it shows, its badge with them.
    expect(within(navItem("Grading Tool 40%")).getByText("40%")).toHaveClass("qz-nav-badge", "tone-active");
    expect(within(navItem("Logo Settings None")).getByText("None")).toHaveClass("qz-nav-badge", "tone-muted");
    expect(navItem("Class Manager").querySelector(".qz-nav-badge")).toBeNull();

    expect(navItem("Rubric Builder").querySelector("svg.qz-nav-icon")).toHaveAttribute("data-tone", "rubric");
    expect(navItem("Grading Tool 40%").querySelector("svg.qz-nav-icon")).not.toHaveAttribute("data-tone");
    expect(navItem("Home").querySelector("svg.qz-nav-icon")).not.toHaveAttribute("data-tone");

    expect(navItem("Home")).toHaveAttribute("title", "Home (Ctrl+Shift+H)\nSet up this session: project, rubric, class, program level, saved sessions");
    expect(navItem("Grade Book")).toHaveAttribute("title", "Grade Book (Ctrl+9)\nComprehensive gradebook with multiple assignments");
    expect(navItem("Calculators")).toHaveAttribute("title", "Calculators\nGrade lookup, what-if and percentage calculators");
  });

  it("collapses to icons, keeps that in the settings and on the root, and expands again", async () => {
    const { user, host } = await showShell({ badges: { gradebook: { text: "24", tone: "neutral" } } });
    const root = document.documentElement;
    expect(root).not.toHaveClass("sidebar-collapsed");

    await user.click(within(sidebar()).getByRole("button", { name: "Collapse navigation" }));
    expect(root).toHaveClass("sidebar-collapsed");
    expect(within(sidebar()).queryByText("Grade Book")).toBeNull();
    expect(within(sidebar()).queryByText("24")).toBeNull();
    expect(within(sidebar()).queryByText("Libraries")).toBeNull();
    expect(within(sidebar()).queryByText("ScoreHarbour")).toBeNull();
    expect(within(sidebar()).queryByRole("button", { name: "Save (Ctrl+S)" })).toBeNull();
    // Still reachable by its name while it shows only its icon.
    expect(navItem("Grade Book")).toHaveAccessibleName("Grade Book");
    await user.click(navItem("Grade Book"));
    expect(pageTitle()).toHaveTextContent("Grade Book");

    await waitFor(() => expect(argsOf(host, "write_settings").at(-1)?.settings).toMatchObject({ "scoreharbour.sidebarCollapsed": "true" }));

    await user.click(within(sidebar()).getByRole("button", { name: "Expand navigation" }));
    expect(root).not.toHaveClass("sidebar-collapsed");
    expect(within(sidebar()).getByText("Collapse")).toBeInTheDocument();
    await waitFor(() => expect(argsOf(host, "write_settings").at(-1)?.settings).toMatchObject({ "scoreharbour.sidebarCollapsed": "false" }));
  });

  it.each([
    ["true", true],
    ["false", false],
    ["yes", false],
  ])("with the stored text %j starts collapsed: %s", async (stored, collapsed) => {
    await showShell({ settings: { "scoreharbour.sidebarCollapsed": stored } });
    expect(document.documentElement.classList.contains("sidebar-collapsed")).toBe(collapsed);
    expect(within(sidebar()).queryByRole("button", { name: collapsed ? "Expand navigation" : "Collapse navigation" })).not.toBeNull();
  });

  it("on the hidden test page shows the product name as the title and highlights no item", async () => {
    await showShell({ activePage: "excel-import-test" });
    expect(pageTitle()).toHaveTextContent("ScoreHarbour");
    expect(sidebar().querySelector(".is-active")).toBeNull();
    expect(screen.getByRole("banner")).toHaveAttribute("data-tour", "pagebar");
    expect(screen.getByRole("banner").querySelector("#qz-page-actions.qz-pagebar-actions")).toBeEmptyDOMElement();
  });

  it("runs the document controller's New, Open and Save from the header", async () => {
    const { user, document: controller } = await showShell();
    await user.click(screen.getByRole("button", { name: "New grading session (Ctrl+N)" }));
    await user.click(screen.getByRole("button", { name: "Open (Ctrl+O)" }));
    await user.click(screen.getByRole("button", { name: "Save (Ctrl+S)" }));
    expect(controller?.newSession).toHaveBeenCalledTimes(1);
    expect(controller?.open).toHaveBeenCalledTimes(1);
    expect(controller?.save).toHaveBeenCalledTimes(1);
  });
});
