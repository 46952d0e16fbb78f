import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { OPEN_START_PROMPT_EVENT, START_TUTORIAL_EVENT } from "../foundation/persistence/startSettings";
import { AssessmentContext, type AssessmentState } from "../foundation/assessment/useAssessment";
import type { PageId } from "../foundation/tools/toolRegistry";
import { HelpPage } from "./HelpPage";

function showHelp(fromTab: PageId | null = null) {
  const setActiveTab = vi.fn();
  const user = userEvent.setup();
  const page = (from: PageId | null) => (
    <AssessmentContext.Provider value={{ setActiveTab } as unknown as AssessmentState}>
      <HelpPage fromTab={from} />
    </AssessmentContext.Provider>
  );
  const view = render(page(fromTab));
  return { user, setActiveTab, rerender: (from: PageId | null) => view.rerender(page(from)) };
}

const topicTitle = () => screen.getByRole("heading", { level: 2 });
const nav = () => screen.getByRole("complementary", { name: "Help topics" });
const search = () => screen.getByRole("searchbox", { name: "Search help" });

describe("HelpPage", () => {
  it.each([
    ["gradebook", "Grade Book"],
    ["home", "Home"],
    ["logo-settings", "Logo Settings"],
    ["excel-import-test", "Welcome to ScoreHarbour"],
    [null, "Welcome to ScoreHarbour"],
  ] as const)("opened from %s shows %s, marked in the topic list", (from, title) => {
    showHelp(from);
    expect(topicTitle()).toHaveTextContent(title);
    const current = within(nav()).getByRole("button", { current: "page" });
    expect(current).toHaveTextContent(title);
    expect(current).toHaveClass("qz-help-topic", "is-active");
  });

  it("follows the page it was opened from while it stays open, except Help itself", () => {
    const { rerender } = showHelp("gradebook");
    rerender("calculators");
    expect(topicTitle()).toHaveTextContent("Calculators");
    rerender("help");
    expect(topicTitle()).toHaveTextContent("Calculators");
  });

  it("searches every topic, opens a result with the search emptied and the topic scrolled to its top", async () => {
    const { user } = showHelp("home");
    await user.type(search(), "Keyboard");
    const results = screen.getAllByRole("button").filter((button) => button.classList.contains("qz-help-result"));
    expect(topicTitle().textContent).toMatch(/^\d+ topics for \u201cKeyboard\u201d$/);
    expect(results[0]).toHaveTextContent("Keyboard shortcuts");
    expect(within(nav()).getByRole("button", { current: "page" })).not.toHaveClass("is-active");

    const body = document.querySelector<HTMLElement>(".qz-help-body")!;
    body.scrollTop = 300;
    await user.click(results[0]!);
    expect(topicTitle()).toHaveTextContent("Keyboard shortcuts");
    expect(search()).toHaveValue("");
    expect(body.scrollTop).toBe(0);
    expect(screen.getAllByText("Ctrl+Shift+S")[0]?.tagName).toBe("KBD");
  });

  it("tells how many topics match, or that none does, and clears the search from its button", async () => {
    const { user } = showHelp();
    await user.type(search(), " Brindlewood ");
    expect(topicTitle()).toHaveTextContent("1 topic for \u201cBrindlewood\u201d");
    await user.clear(search());
    await user.type(search(), "   ");
    expect(topicTitle().textContent).toBe("Nothing in Help matches \u201c\u201d");
    await user.click(screen.getByRole("button", { name: "Clear search" }));
    expect(search()).toHaveValue("");
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();
    expect(topicTitle()).toHaveTextContent("Welcome to ScoreHarbour");
  });

  it("opens a topic's page, the tour and the start prompt from its buttons", async () => {
    const { user, setActiveTab } = showHelp("home");
    await user.click(screen.getByRole("button", { name: "Open Home" }));
    expect(setActiveTab).toHaveBeenCalledWith("home");

    const events: string[] = [];
    window.addEventListener(START_TUTORIAL_EVENT, () => events.push("tour"));
    window.addEventListener(OPEN_START_PROMPT_EVENT, () => events.push("start"));
    await user.click(within(nav()).getByRole("button", { name: "Take the tour" }));
    const body = () => screen.getByRole("article");
    await user.click(within(body()).getByRole("button", { name: "Take the tour" }));
    await user.click(within(nav()).getByRole("button", { name: "When ScoreHarbour opens" }));
    for (const button of within(body()).getAllByRole("button", { name: "Show the start screen" })) await user.click(button);
    expect(events).toEqual(["tour", "start", "start"]);
    await user.click(within(body()).getByRole("button", { name: "Project folders" }));
    expect(topicTitle()).toHaveTextContent("Project folders");

    await user.click(within(nav()).getByRole("button", { name: "Using Help" }));
    expect(screen.queryByRole("button", { name: /^Open / })).toBeNull();
  });

  it("links to the hidden Excel Import Test page from the Class Manager topic", async () => {
    const { user, setActiveTab } = showHelp("class-manager");
    await user.click(screen.getByRole("button", { name: "Open Excel Import Test" }));
    expect(setActiveTab).toHaveBeenCalledWith("excel-import-test");
  });

  it("shows a point's lead-in in bold and opens one question at a time", async () => {
    const { user } = showHelp();
    expect(screen.getByText("Sidebar:").tagName).toBe("STRONG");
    await user.click(within(nav()).getByRole("button", { name: "Troubleshooting" }));
    const question = screen.getByRole("button", { name: "Something looks stuck" });
    const other = screen.getByRole("button", { name: "A video will not attach" });
    expect(question).toHaveAttribute("aria-expanded", "false");
    await user.click(question);
    expect(question).toHaveAttribute("aria-expanded", "true");
    expect(question.parentElement).toHaveClass("qz-help-faq-item", "is-open");
    expect(other).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByText(/Close the window and start ScoreHarbour again/)).toBeInTheDocument();
    await user.click(question);
    expect(screen.queryByText(/Close the window and start ScoreHarbour again/)).toBeNull();
  });
});
