import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { useAssessment } from "../foundation/assessment/useAssessment";
import { installFakeHostBridge, type FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { loadSettings, settingsStore } from "../foundation/persistence/settingsStore";
import { loadWorkspace } from "../foundation/session/workspace";
import { argsOf, rawTextsOf, settle } from "../foundation/testing/hostScript";
import { sampleSnapshot } from "../foundation/testing/sessionFixtures";
import { App } from "./App";
import type { Overlays, StartPromptProps, TourProps } from "./AppLayout";
import type { PageId } from "../foundation/tools/toolRegistry";
import { lazyPage, type PageComponents, type PageProps } from "./pages";
import { openStartPrompt, startTutorial } from "../foundation/persistence/startSettings";
import { setPageReloadForTests } from "../foundation/document/freshPage";

/** A page with screen state of its own: a counter the user clicks up. */
function CountingPage() {
  const [count, setCount] = useState(0);
  return (
    <button type="button" data-testid="counter" onClick={() => setCount(count + 1)}>
      {count}
    </button>
  );
}

/** Buttons for the page ids, and one that clears the session, as a page would offer them. */
function Navigator() {
  const { setActiveTab, clearSessionDataForPrivacy } = useAssessment();
  return (
    <nav>
      {["home", "grading-tool", "gradebook", "calculators", "help", "no-such-page"].map((id) => (
        <button key={id} type="button" onClick={() => setActiveTab(id as PageId)}>
          go {id}
        </button>
      ))}
      <button type="button" onClick={clearSessionDataForPrivacy}>
        clear
      </button>
    </nav>
  );
}

function HomePage() {
  return (
    <section data-testid="home-page">
      <Navigator />
    </section>
  );
}

function HelpPage({ fromTab }: PageProps) {
  return (
    <section data-testid="help-page" data-from={fromTab ?? ""}>
      <Navigator />
    </section>
  );
}

function withNavigator(testId: string) {
  return function Page() {
    return (
      <section data-testid={testId}>
        <Navigator />
        <CountingPage />
      </section>
    );
  };
}

const PAGES: PageComponents = {
  home: HomePage,
  help: HelpPage,
  "grading-tool": withNavigator("grading-page"),
  calculators: withNavigator("calculators-page"),
  gradebook: withNavigator("gradebook-page"),
};

const OVERLAYS: Overlays = {
  Tour: ({ onClose, onFinish }: TourProps) => (
    <div role="dialog" aria-label="Tour">
      <button type="button" onClick={onClose}>
        close tour
      </button>
      <button type="button" onClick={onFinish}>
        finish tour
      </button>
    </div>
  ),
  StartPrompt: ({ onClose }: StartPromptProps) => (
    <div role="dialog" aria-label="Start prompt">
      <button type="button" onClick={onClose}>
        close prompt
      </button>
    </div>
  ),
};

async function startWith(settings: Record<string, string>, activeTab: string | null = null, script: (host: FakeHostBridge) => void = () => {}): Promise<FakeHostBridge> {
  const host = installFakeHostBridge();
  script(host);
  host.answer("read_settings", () => settings);
  host.answer("write_settings", () => null);
  host.answer("read_workspace", () => (activeTab === null ? null : JSON.stringify({ ...sampleSnapshot(), activeTab })));
  host.answerRaw("write_workspace", () => null);
  host.answer("set_recent_files", () => null);
  host.answer("take_launch_file", () => null);
  await loadSettings();
  await loadWorkspace();
  render(<App pages={PAGES} overlays={OVERLAYS} />);
  await act(settle);
  return host;
}

const SEEN = { [SETTING.tutorialSeen]: "true", [SETTING.showStartPrompt]: "false" };

beforeEach(() => {
  vi.spyOn(console, "info").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("AppLayout", () => {
  it.each([
    ["starts on Home by default", {}, "calculators", "home-page"],
    ["not on Home: the restored Grade Book stays", { [SETTING.startOnHome]: "false" }, "gradebook", "gradebook-page"],
    ["not on Home, restored on Home: the last page", { [SETTING.startOnHome]: "false", [SETTING.lastPage]: "calculators" }, "home", "calculators-page"],
  ])("%s", async (_case, settings, restored, shown) => {
    await startWith({ ...SEEN, ...settings }, restored);
    expect(screen.getByTestId(shown)).toBeVisible();
  });

  it("restored on Home without a last page, the Class Manager shows: an empty page body until its page is built", async () => {
    await startWith({ ...SEEN, [SETTING.startOnHome]: "false" }, "home");
    expect(document.querySelector('[data-page="class-manager"]')).toHaveAttribute("aria-label", "Class Manager");
  });

  it("keeps the Grading Tool's screen state across page changes, and mounts it afresh when the session is cleared", async () => {
    await startWith(SEEN);
    fireEvent.click(screen.getByText("go grading-tool"));
    fireEvent.click(screen.getByTestId("counter"));
    fireEvent.click(screen.getByTestId("counter"));
    fireEvent.click(screen.getAllByText("go home")[0] as HTMLElement);
    expect(screen.getByTestId("grading-page")).not.toBeVisible();
    expect(settingsStore.getItem(SETTING.lastPage)).toBe("grading-tool");

    fireEvent.click(screen.getAllByText("go grading-tool")[0] as HTMLElement);
    expect(screen.getByTestId("counter")).toHaveTextContent("2");

    fireEvent.click(screen.getAllByText("clear")[0] as HTMLElement);
    await act(settle);
    expect(screen.getByTestId("counter")).toHaveTextContent("0");

    // Other pages are mounted only while shown.
    fireEvent.click(screen.getAllByText("go calculators")[0] as HTMLElement);
    fireEvent.click(screen.getAllByText("go help")[0] as HTMLElement);
    expect(screen.queryByTestId("calculators-page")).toBeNull();
    expect(screen.getByTestId("help-page")).toHaveAttribute("data-from", "calculators");
  });

  it("gives each page its own scroll: a kept page gets its place back, every other page and a new session start at the top", async () => {
    await startWith(SEEN);
    const root = document.documentElement;
    const go = (id: string): void => {
      fireEvent.click(screen.getAllByText(`go ${id}`)[0] as HTMLElement);
    };
    const scrollTo = (top: number): void => {
      root.scrollTop = top;
      fireEvent.scroll(document);
    };
    const steps: [string, number, number][] = [
      // [what, scrolled to before it, the scroll after it]
      ["grading-tool", 0, 0],
      ["home", 900, 0],
      ["calculators", 40, 0],
      ["grading-tool", 300, 900],
      ["gradebook", 900, 0],
      ["grading-tool", 250, 900],
      ["gradebook", 900, 250],
      ["calculators", 250, 0],
      ["home", 120, 0],
      ["calculators", 0, 0],
      ["grading-tool", 0, 900],
      ["clear", 900, 0],
      ["gradebook", 0, 0],
      ["grading-tool", 0, 0],
    ];
    const seen = steps.map(([step, before]) => {
      scrollTo(before);
      if (step === "clear") fireEvent.click(screen.getAllByText("clear")[0] as HTMLElement);
      else go(step);
      return [step, before, root.scrollTop];
    });
    expect(seen).toEqual(steps);
  });

  it("takes the scroll back to the end of a document that got shorter under it, and leaves a scroll within it", async () => {
    let resized = (): void => {};
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(callback: () => void) {
          resized = callback;
        }
        observe(): void {}
        disconnect(): void {}
      },
    );
    await startWith(SEEN);
    const root = document.documentElement;
    Object.defineProperty(root, "clientHeight", { configurable: true, value: 800 });
    Object.defineProperty(root, "scrollHeight", { configurable: true, value: 1200 });
    try {
      const seen = [300, 1000].map((top) => {
        root.scrollTop = top;
        act(resized);
        return root.scrollTop;
      });
      expect(seen).toEqual([300, 400]);
    } finally {
      Reflect.deleteProperty(root, "clientHeight");
      Reflect.deleteProperty(root, "scrollHeight");
    }
  });

  it("shows Home for a page id that is no page", async () => {
    await startWith(SEEN);
    fireEvent.click(screen.getByText("go calculators"));
    fireEvent.click(screen.getAllByText("go no-such-page")[0] as HTMLElement);
    await act(settle);
    expect(screen.getByTestId("home-page")).toBeVisible();
    expect(settingsStore.getItem(SETTING.lastPage)).toBe("calculators");
  });

  it("on a first start opens the tour, then the start prompt once the tour is closed", async () => {
    await startWith({});
    expect(screen.getByRole("dialog", { name: "Tour" })).toBeInTheDocument();
    expect(screen.queryByRole("dialog", { name: "Start prompt" })).toBeNull();

    fireEvent.click(screen.getByText("close tour"));
    expect(settingsStore.getItem(SETTING.tutorialSeen)).toBe("true");
    expect(screen.getByRole("dialog", { name: "Start prompt" })).toBeInTheDocument();

    // The tour taken again hides the open prompt until it ends; finishing shows Home.
    fireEvent.click(screen.getByText("go calculators"));
    act(() => startTutorial());
    expect(screen.queryByRole("dialog", { name: "Start prompt" })).toBeNull();
    fireEvent.click(screen.getByText("finish tour"));
    expect(screen.getByRole("dialog", { name: "Start prompt" })).toBeInTheDocument();
    expect(screen.getByTestId("home-page")).toBeVisible();

    fireEvent.click(screen.getByText("close prompt"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("with the start prompt turned off opens only the tour; the menu's event opens the prompt at any time", async () => {
    await startWith({ [SETTING.showStartPrompt]: "false" });
    fireEvent.click(screen.getByText("close tour"));
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByText("go calculators"));
    act(() => openStartPrompt());
    fireEvent.click(screen.getByText("close prompt"));
    expect(screen.getByTestId("home-page")).toBeVisible();
  });

  it("in a project, the grade book the program takes in is saved state, and a page leaving for File > New takes none: the new page does", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    const project = "/home/ada/Courses/HBR 101";
    const book = { projects: [{ id: "essay-1", name: "Essay 1", maxPoints: 20 }], students: [{ id: "s1", name: "Ana Lindqvist" }], grades: {}, metadata: {} };
    const gradebook = { path: `${project}/Gradebooks/HBR 101.json`, name: "HBR 101", fileName: "HBR 101.json", folder: "Gradebooks", modified: 1 };
    const host = await startWith({ ...SEEN, [SETTING.projectFolder]: project }, null, (fake) => {
      fake.answer("scan_project_folder", (args) => ({ path: args.path, name: "HBR 101", isProject: true, gradebooks: [gradebook] }));
      fake.answer("tidy_plan", () => ({ loose: 0, duplicates: [], stray: 0, duplicateRubrics: 0, renames: [], total: 0 }));
      fake.answer("read_project_file", () => new TextEncoder().encode(JSON.stringify(book)).buffer);
    });
    const reads = () => argsOf(host, "read_project_file").length;
    const lastWorkspace = () => JSON.parse(rawTextsOf(host, "write_workspace").at(-1) ?? "null") as { gradeBook: unknown } | null;
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(reads()).toBe(1);
    expect(host.state.title).toBe("Untitled - ScoreHarbour");

    host.emit("menu", "file.new");
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(reloads).toHaveBeenCalledOnce();
    expect(reads()).toBe(1);
    expect(lastWorkspace()).toMatchObject({ gradeBook: null });

    // The page loaded again, from what the old one wrote: the program fills the new session, as saved.
    cleanup();
    setPageReloadForTests(reloads);
    host.answer("read_workspace", () => rawTextsOf(host, "write_workspace").at(-1) ?? null);
    await loadWorkspace();
    render(<App pages={PAGES} overlays={OVERLAYS} />);
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(reads()).toBe(2);
    expect(lastWorkspace()).toMatchObject({ gradeBook: { students: [{ id: "s1" }] } });
    expect(host.state.title).toBe("Untitled - ScoreHarbour");
  });

  it("File > New lands on Home with starting on Home turned off; the start after that keeps its own rule", async () => {
    const host = await startWith({ ...SEEN, [SETTING.startOnHome]: "false" }, "gradebook");
    // The host keeps the workspace the page writes, for the page loaded next.
    let workspace: string | null = null;
    host.answerRaw("write_workspace", (body) => {
      workspace = new TextDecoder().decode(body as Uint8Array);
      return null;
    });
    host.answer("read_workspace", () => workspace);
    host.answer("ask_unsaved_changes", () => "discard");
    expect(screen.getByTestId("gradebook-page")).toBeVisible();
    host.emit("menu", "file.new");
    await act(settle);

    for (const shown of ["home-page", "gradebook-page"]) {
      cleanup();
      setPageReloadForTests(() => {});
      await loadWorkspace();
      render(<App pages={PAGES} overlays={OVERLAYS} />);
      await act(settle);
      expect(screen.getByTestId(shown)).toBeVisible();
    }
  });

  it("the page loaded for File > New loads the main pages' modules in the pauses after it; the program's start leaves them until shown", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const loaded: string[] = [];
    const pages: PageComponents = {
      ...PAGES,
      "class-manager": lazyPage(() => (loaded.push("class-manager"), Promise.resolve(withNavigator("class-manager-page")))),
      "rubric-creator": lazyPage(() => (loaded.push("rubric-creator"), Promise.resolve(withNavigator("rubric-builder-page")))),
    };
    const host = await startWith(SEEN);
    cleanup();
    render(<App pages={pages} overlays={OVERLAYS} />);
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(loaded).toEqual([]);

    setPageReloadForTests(() => {});
    host.emit("menu", "file.new");
    await act(settle);
    cleanup();
    setPageReloadForTests(() => {});
    await loadWorkspace();
    render(<App pages={pages} overlays={OVERLAYS} />);
    await act(settle);
    expect(screen.getByTestId("home-page")).toBeVisible();
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(loaded).toEqual(["class-manager", "rubric-creator"]);
  });

  it("File > New loads the page again without the tour or the start prompt; the start after that has them again", async () => {
    const reloads = vi.fn();
    setPageReloadForTests(reloads);
    const host = await startWith({ [SETTING.tutorialSeen]: "true" });
    fireEvent.click(screen.getByText("close prompt"));
    host.emit("menu", "file.new");
    await act(settle);
    expect(reloads).toHaveBeenCalledOnce();

    // The page loaded again, and once more after that.
    for (const prompt of [false, true]) {
      cleanup();
      setPageReloadForTests(reloads);
      await loadWorkspace();
      render(<App pages={PAGES} overlays={OVERLAYS} />);
      await act(settle);
      expect(screen.getByTestId("home-page")).toBeVisible();
      expect(screen.queryByRole("dialog", { name: "Start prompt" }) !== null).toBe(prompt);
      expect(screen.queryByRole("dialog", { name: "Tour" })).toBeNull();
    }
  });
});
