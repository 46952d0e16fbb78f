import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useEffect } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import { useAssessment, type AssessmentState } from "../foundation/assessment/useAssessment";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { SETTING } from "../foundation/persistence/settingsKeys";
import type { ClassList } from "../foundation/model/class-list/classListTypes";
import { argsOf, hostWithSettings, settle } from "../foundation/testing/hostScript";
import { addLibraryRubric } from "../foundation/rubric-library";
import { resetRubricLibraryForTests } from "../foundation/rubric-library/libraryState";
import { blankTemplate, criterionExport } from "./export/rubricFiles";
import { createDefaultRubric, type Rubric } from "./model";
import { RESET_QUESTION, RubricBuilderPage } from "./RubricBuilderPage";
import { IMPORT_QUESTION, PASTE_NOT_JSON } from "./useRubricFiles";

let host: FakeHostBridge;
let session: AssessmentState | null = null;
let confirmAnswer = true;

function Session({ rubric }: { rubric: Rubric | undefined }) {
  const state = useAssessment();
  const { setSharedRubric, setActiveTab } = state;
  useEffect(() => {
    session = state;
  });
  useEffect(() => {
    if (rubric !== undefined) setSharedRubric(rubric);
    setActiveTab("rubric-creator");
  }, [rubric, setSharedRubric, setActiveTab]);
  return null;
}

function Page() {
  const { workspaceReady, activeTab } = useAssessment();
  return workspaceReady && activeTab === "rubric-creator" ? <RubricBuilderPage /> : null;
}

async function renderPage(rubric?: Rubric) {
  render(
    <AssessmentProvider>
      <Session rubric={rubric} />
      <Page />
    </AssessmentProvider>,
  );
  await screen.findByRole("tablist", { name: "Rubric steps" });
}

/** A rubric with content kept nowhere: in no library item and no file. */
function pondRubric(): Rubric {
  const base = createDefaultRubric();
  return {
    ...base,
    libraryId: "lib-9",
    assignmentInfo: { ...base.assignmentInfo, title: "Pond: Survey" },
    criteria: [{ ...base.criteria[0]!, id: "c1", name: "Sampling", maxPoints: 10, levels: { ...base.criteria[0]!.levels, developing: { description: "One site" } } }],
  };
}

const messages = (): string[] => argsOf(host, "show_message").map((args) => String(args.message));
const confirms = (): string[] => argsOf(host, "confirm_dialog").map((args) => String(args.message));
const saves = () => host.calls.flatMap((call) => (call.kind === "invokeRaw" && call.command === "save_download" ? [call] : []));
const savedText = async (index: number): Promise<string> => (saves()[index]?.body as Blob).text();
const savedName = (index: number): string | undefined => saves()[index]?.headers["x-filename"];

async function choose(item: string, menu: string) {
  const opener = screen.getAllByRole("button", { name: menu }).find((button) => button.hasAttribute("aria-haspopup"));
  fireEvent.click(opener!);
  fireEvent.click(await screen.findByRole("menuitem", { name: item }));
  await act(settle);
}

async function pick(testId: string, contents: string, name = "chosen.json") {
  const input = screen.getByTestId(testId);
  Object.defineProperty(input, "files", { configurable: true, value: [new File([contents], name, { type: "application/json" })] });
  fireEvent.change(input);
  await act(async () => {
    await settle();
    await new Promise((resolve) => setTimeout(resolve, 0));
    await settle();
  });
}

const title = (): string => (screen.getAllByRole("tab")[0]?.textContent ?? "");

beforeEach(async () => {
  session = null;
  confirmAnswer = true;
  vi.spyOn(console, "info").mockImplementation(() => {});
  host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: "editor" });
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answer("confirm_dialog", () => confirmAnswer);
  host.answerRaw("save_download", (_body, headers) => `/home/ada/Exports/${headers["x-filename"]}`);
});

describe("the Rubric Builder over a hand-written rubric", () => {
  it.each(["editor", "grid"])("shows criteria that have no id and no cells in the %s view", async (view) => {
    host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: view });
    host.answerRaw("write_workspace", () => null);
    const rubric = { ...createDefaultRubric(), criteria: [{ name: "Voice" }, { name: "Tone", levels: null }] } as unknown as Rubric;
    await renderPage(rubric);
    expect(screen.getAllByText(/Voice|Tone/).length).toBeGreaterThan(0);
  });

  const base = createDefaultRubric();
  it.each(
    ["editor", "grid"].flatMap((view) =>
      [
        ["a criterion without a name", { ...base, criteria: [{ id: "a", maxPoints: 10, levels: {} }] }],
        ["a group without a name", { ...base, groups: [{ id: "g" }], criteria: [{ ...base.criteria[0], groupId: "g" }] }],
        ["assignment information without a title or description", { ...base, assignmentInfo: { totalPoints: 10 } }],
        ["names that are numbers", { ...base, rubricLevels: [{ level: "a", name: 5, multiplier: 1 }], criteria: [{ ...base.criteria[0], name: 7 }] }],
        ["a group whose levels are no list", { ...base, groups: [{ id: "g", name: "G", levels: null }, { id: "h", name: "H", levels: "x" }], criteria: [{ ...base.criteria[0], groupId: "g" }, { ...base.criteria[0], id: "b", groupId: "h" }] }],
        ["points per level and cells that are no object", { ...base, scoringMode: "levelPoints", criteria: [{ ...base.criteria[0], levels: { developing: null, acceptable: "x" } }] }],
      ].map(([name, rubric]) => [view, name, rubric] as const),
    ),
  )("opens in the %s view a rubric with %s", async (view, _case, rubric) => {
    host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: view });
    host.answerRaw("write_workspace", () => null);
    await renderPage(rubric as unknown as Rubric);
    expect(screen.getAllByRole("tab").length).toBeGreaterThan(3);
  });

  it("gives groups without an id their own, so each keeps its settings and takes its criteria", async () => {
    host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: "grid" });
    host.answerRaw("write_workspace", () => null);
    await renderPage({ ...base, groups: [{ name: "Lab" }, { name: "Field" }] } as unknown as Rubric);
    fireEvent.click(screen.getAllByRole("button", { name: "Group settings" })[0]!);
    fireEvent.change(screen.getByPlaceholderText("Group name..."), { target: { value: "Studio" } });
    fireEvent.click(screen.getByRole("button", { name: "Save Changes" }));
    fireEvent.click(screen.getByRole("button", { name: "Add criterion to Field" }));
    expect(screen.getByRole("heading", { name: "Studio" })).toBeInTheDocument();
    const field = within(screen.getByRole("region", { name: "Field" }));
    expect(field.getByText("1 criterion · 20 pts")).toBeInTheDocument();
    expect(within(screen.getByRole("region", { name: "Studio" })).getByText("No criteria in this group yet.")).toBeInTheDocument();
  });

  it.each([
    ["lacks two of its lists", { strengths: ["Clear"] }, 1],
    ["holds a text and a null", { strengths: "Clear", improvements: ["Cite"], general: null }, 1],
    ["is a text", "Clear", 0],
  ])("opens a criterion whose comment bank %s, and adds to it", async (_case, feedbackLibrary, count) => {
    const base = createDefaultRubric();
    await renderPage({ ...base, criteria: [{ ...base.criteria[0]!, name: "Voice", feedbackLibrary }] } as unknown as Rubric);
    const tab = screen.getByRole("tab", { name: /Feedback comments/ });
    expect(tab.textContent).toContain(String(count));
    fireEvent.click(tab);
    fireEvent.change(screen.getByRole("textbox", { name: "Add general comment" }), { target: { value: "Well argued" } });
    fireEvent.click(screen.getByRole("button", { name: "Add to General" }));
    expect(await screen.findByDisplayValue("Well argued")).toBeTruthy();
    expect(tab.textContent).toContain(String(count + 1));
  });
});

describe("the Rubric Builder's files", () => {
  it("saves the rubric JSON and the draft without the library link, the draft becoming the session's rubric, and the blank template as it is", async () => {
    await renderPage(pondRubric());

    await choose("Rubric JSON…", "Export");
    await waitFor(() => expect(saves()).toHaveLength(1));
    expect(savedName(0)).toMatch(/^Pond_ Survey - [A-Z][a-z]{2} \d{1,2} \d{4}\.json$/);
    const file = JSON.parse(await savedText(0)) as Record<string, unknown>;
    expect(Object.keys(file).slice(0, 5)).toEqual(["assignmentInfo", "rubricLevels", "overallAchievementLevels", "groups", "criteria"]);
    expect(file.libraryId).toBeUndefined();

    await choose("Draft file…", "Export");
    await waitFor(() => expect(saves()).toHaveLength(2));
    expect(savedName(1)).toBe("pond__survey_draft.json");
    expect((JSON.parse(await savedText(1)) as Rubric).libraryId).toBeUndefined();
    expect(session?.sharedRubric?.libraryId).toBe("lib-9");
    expect(session?.sharedRubric?.overallAchievementLevels).toHaveLength(7);

    await choose("Blank template…", "Export");
    await waitFor(() => expect(saves()).toHaveLength(3));
    expect(savedName(2)).toBe("rubric_template.json");
    expect(JSON.parse(await savedText(2))).toEqual(blankTemplate());
  });

  it("saves the rubric as HTML with its texts escaped, and prints its print layout", async () => {
    const rubric = pondRubric();
    rubric.criteria[0]!.description = "<script>x()</script>";
    await renderPage(rubric);
    await choose("Rubric as HTML…", "Export");
    await waitFor(() => expect(saves()).toHaveLength(1));
    expect(savedName(0)).toBe("rubric_pond__survey.html");
    expect((saves()[0]?.body as Blob).type).toBe("text/html");
    const html = await savedText(0);
    expect(html).toContain("&lt;script&gt;x()&lt;/script&gt;");
    expect(html).not.toContain("<script>");

    // Print / PDF… hands the print layout to a sandboxed frame of its own.
    await choose("Print / PDF…", "Export");
    const frame = document.querySelector<HTMLIFrameElement>("iframe[sandbox]");
    expect(frame?.getAttribute("sandbox")).toBe("allow-same-origin allow-modals");
    expect(frame?.contentDocument?.title).toBe("Pond: Survey - Rubric");
  });

  it("imports a rubric file, asking first while the open rubric is kept nowhere; a refusal keeps it", async () => {
    await renderPage(pondRubric());
    const other = { ...createDefaultRubric(), assignmentInfo: { ...createDefaultRubric().assignmentInfo, title: "Essay" } };

    confirmAnswer = false;
    await pick("rubric-file", JSON.stringify(other));
    expect(confirms()).toEqual([IMPORT_QUESTION]);
    expect(title()).toContain("Pond: Survey");

    confirmAnswer = true;
    await pick("rubric-file", JSON.stringify(other));
    await waitFor(() => expect(title()).toContain("Essay"));
    expect(session?.sharedRubric?.assignmentInfo.title).toBe("Essay");
    // Read from a file, so kept in one: the next import asks nothing.
    await pick("rubric-file", JSON.stringify(pondRubric()));
    await waitFor(() => expect(title()).toContain("Pond: Survey"));
    expect(confirms()).toHaveLength(2);
  });

  it("asks nothing when the open rubric was just saved to a file", async () => {
    await renderPage(pondRubric());
    await choose("Rubric JSON…", "Export");
    await waitFor(() => expect(saves()).toHaveLength(1));
    await pick("rubric-file", JSON.stringify({ ...createDefaultRubric(), assignmentInfo: { title: "Essay" } }));
    await waitFor(() => expect(title()).toContain("Essay"));
    expect(confirms()).toEqual([]);
  });

  it.each([
    ["not JSON", "{ nope", "broken.json", "broken.json is not a JSON file, so nothing was changed."],
    ["a bare list", "[1, 2]", "list.json", "list.json does not hold a rubric, so nothing was changed."],
    ["a criterion file", JSON.stringify({ schema: "scoreharbour-criterion", export_type: "criterion", criterion: {} }), "c.json", "c.json does not hold a rubric, so nothing was changed."],
    ["a level list", JSON.stringify({ format: "overall-achievement-levels", rubricLevels: [] }), "levels.json", "levels.json does not hold a rubric, so nothing was changed."],
  ])("refuses %s as a rubric in one message and changes nothing", async (_case, contents, name, message) => {
    await renderPage(pondRubric());
    await pick("rubric-file", contents, name);
    await waitFor(() => expect(messages()).toEqual([message]));
    expect(confirms()).toEqual([]);
    expect(title()).toContain("Pond: Survey");
  });

  it("applies pasted JSON from the paste panel, which stays open on text that is not JSON", async () => {
    await renderPage(createDefaultRubric());
    await choose("Paste rubric JSON…", "Import");
    const field = screen.getByPlaceholderText("Paste rubric JSON here");
    expect(document.activeElement).toBe(field);
    expect(screen.getByRole("button", { name: "Apply" })).toBeDisabled();

    fireEvent.change(field, { target: { value: "{ not json" } });
    fireEvent.click(screen.getByRole("button", { name: "Apply" }));
    await act(settle);
    expect(messages()).toEqual([PASTE_NOT_JSON]);
    expect(screen.getByRole("heading", { name: "Paste Rubric JSON" })).toBeInTheDocument();

    fireEvent.change(field, { target: { value: JSON.stringify({ assignmentInfo: { title: "Pasted" }, criteria: [{ id: "p1", name: "Voice" }] }) } });
    fireEvent.click(screen.getByRole("button", { name: "Apply" }));
    await waitFor(() => expect(screen.queryByRole("heading", { name: "Paste Rubric JSON" })).toBeNull());
    expect(title()).toContain("Pasted");
    expect(screen.getByDisplayValue("Voice")).toBeInTheDocument();

    // Opened again it is empty; Cancel closes it.
    await choose("Paste rubric JSON…", "Import");
    expect(screen.getByPlaceholderText("Paste rubric JSON here")).toHaveValue("");
    fireEvent.click(screen.getByRole("button", { name: "Close paste JSON" }));
    expect(screen.queryByRole("heading", { name: "Paste Rubric JSON" })).toBeNull();
  });

  it("exports the selected criterion and imports it into a rubric of as many levels, matched by key; refuses other level counts", async () => {
    const source = pondRubric();
    await renderPage(source);
    fireEvent.click(screen.getByTitle("Export this criterion as JSON"));
    await waitFor(() => expect(saves()).toHaveLength(1));
    expect(savedName(0)).toMatch(/^Criterion_Sampling_\d{4}-\d{2}-\d{2}\.json$/);
    const file = await savedText(0);
    expect(JSON.parse(file)).toMatchObject({ schema: "scoreharbour-criterion", criterion: { name: "Sampling", maxPoints: 10 } });

    await pick("criterion-file", file);
    await waitFor(() => expect(messages()).toEqual(['Criterion "Sampling" imported successfully.']));
    expect(session?.sharedRubric).toBeDefined();
    expect(screen.getByText("2 of 2")).toBeInTheDocument();
    expect(screen.getByDisplayValue("One site")).toBeInTheDocument();

    const fourLevels = criterionExport({ ...source, rubricLevels: source.rubricLevels.slice(0, 4) }, "c1", new Date());
    await pick("criterion-file", JSON.stringify(fourLevels));
    await waitFor(() => expect(messages()).toHaveLength(2));
    expect(messages()[1]).toMatch(/^Level count mismatch: The imported criterion has 4 achievement levels, but the current rubric uses 7 levels\./);
    await pick("criterion-file", "not json");
    await waitFor(() => expect(messages()[2]).toBe("Error importing criterion: Invalid JSON file."));
    expect(screen.getByText("2 of 2")).toBeInTheDocument();
  });
});

describe("Use for Grading", () => {
  const student = (id: string, name: string) => ({ id, name, email: `${id}@college.example`, component: "", program: "", level: "", campus: "", status: "" });
  const CLASS = {
    students: [student("s1", "Ana Diaz"), student("s2", "Ben Ode")],
    gradingProgress: [
      { status: "pending", gradeType: null, lastModified: null },
      { status: "pending", gradeType: null, lastModified: null },
    ],
    courseMetadata: { courseCode: "ENG1", courseName: "English", programType: "Degree" },
  } as unknown as ClassList;

  it.each([
    ["without a class list", false, false, "Use for Grading", false],
    ["in a session without grades", true, false, "Use for Grading (2)", true],
    ["in a session with a draft", true, true, "Use for Grading (2)", true],
  ])("%s hands the rubric to the Grading Tool", async (_case, withClass, withDraft, label, started) => {
    await renderPage(pondRubric());
    if (withClass) act(() => session?.setClassList(CLASS));
    if (withDraft) act(() => session?.saveDraft("s2", { ...session.gradingData, student: CLASS.students[1]! }));
    const before = session?.gradingData;
    fireEvent.click(screen.getAllByRole("button", { name: label })[0]!);
    await act(settle);
    expect(session?.activeTab).toBe("grading-tool");
    expect(session?.sharedRubric?.criteria[0]?.name).toBe("Sampling");
    expect(session?.gradingSession.active).toBe(started);
    expect(Object.keys(session?.drafts ?? {})).toEqual(withDraft ? ["s2"] : []);
    if (started) expect(session?.currentStudent?.id).toBe("s1");
    if (!withDraft) expect(session?.gradingData).not.toBe(before);
  });
});

describe("group settings", () => {
  it.each([
    ["no points at all", [0, 0], "0%"],
    ["10 of 30 points", [10, 20], "33.3%"],
  ])("shows a group's share of a rubric with %s", async (_case, [inGroup, outside], share) => {
    host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: "grid" });
    host.answerRaw("write_workspace", () => null);
    const base = createDefaultRubric();
    const criterion = base.criteria[0]!;
    await renderPage({
      ...base,
      groups: [{ id: "g", name: "Lab", description: "", showTotals: true, collapseByDefault: false, order: 0, levels: base.rubricLevels }],
      criteria: [
        { ...criterion, id: "a", name: "Method", groupId: "g", maxPoints: inGroup! },
        { ...criterion, id: "b", name: "Voice", maxPoints: outside! },
      ],
    });
    fireEvent.click(screen.getByRole("button", { name: "Group settings" }));
    const figure = screen.getByText("% of Rubric").nextElementSibling;
    expect(figure?.textContent).toBe(share);
  });

  it("changes nothing on Cancel, and on Save Changes aligns the group's criteria to its new levels", async () => {
    host = await hostWithSettings({ [SETTING.rubricStep]: "criteria", [SETTING.rubricCriteriaView]: "grid" });
    host.answerRaw("write_workspace", () => null);
    const base = createDefaultRubric();
    const rubric: Rubric = {
      ...base,
      groups: [{ id: "g", name: "Lab", description: "", showTotals: true, collapseByDefault: false, order: 0, levels: base.rubricLevels }],
      criteria: [{ ...base.criteria[0]!, id: "a", name: "Method", groupId: "g" }],
    };
    await renderPage(rubric);
    const edit = (name: string) => {
      fireEvent.click(screen.getByRole("button", { name: "Group settings" }));
      fireEvent.change(screen.getByPlaceholderText("Group name..."), { target: { value: "Field work" } });
      fireEvent.click(screen.getByRole("button", { name: "3 levels" }));
      expect(screen.getByText("This group currently uses 3 achievement levels. Criteria inside the group will align to this set.")).toBeInTheDocument();
      fireEvent.click(screen.getByRole("button", { name }));
    };
    edit("Cancel");
    await act(() => new Promise((resolve) => setTimeout(resolve, 450)));
    expect(session?.sharedRubric).toEqual(rubric);
    edit("Save Changes");
    await waitFor(() =>
      expect(session?.sharedRubric?.groups?.[0]).toMatchObject({ name: "Field work", levels: [{ level: "emerging" }, { level: "accomplished" }, { level: "exceptional" }] }),
    );
    const saved = session?.sharedRubric;
    expect(Object.keys(saved?.criteria[0]?.levels ?? {}).slice(0, 3)).toEqual(["emerging", "accomplished", "exceptional"]);
    expect(screen.getByRole("heading", { name: "Field work" })).toBeInTheDocument();
  });
});

describe("Reset rubric to default", () => {
  it.each([
    ["kept nowhere, declined", false, false, [RESET_QUESTION], false],
    ["kept nowhere, accepted", false, true, [RESET_QUESTION], true],
    ["in the library", true, false, [], true],
  ])("a rubric %s", async (_case, inLibrary, answer, asked, reset) => {
    resetRubricLibraryForTests();
    const rubric = pondRubric();
    if (inLibrary) addLibraryRubric(rubric);
    confirmAnswer = answer;
    await renderPage(rubric);
    await choose("Paste rubric JSON…", "Import");
    fireEvent.change(screen.getByRole("textbox", { name: "Rubric JSON" }), { target: { value: "{" } });
    await choose("Reset rubric to default", "More");
    expect(confirms()).toEqual(asked);
    if (reset) {
      expect(session?.sharedRubric).toEqual(createDefaultRubric());
      expect(screen.getByText("1 of 1")).toBeInTheDocument();
      expect(screen.queryByRole("textbox", { name: "Rubric JSON" })).toBeNull();
    } else {
      expect(session?.sharedRubric?.libraryId).toBe("lib-9");
      expect(screen.getByRole("textbox", { name: "Rubric JSON" })).toHaveValue("{");
    }
    resetRubricLibraryForTests();
  });
});

describe("a rubric opened elsewhere while the page is hidden", () => {
  function KeptPage() {
    const { workspaceReady } = useAssessment();
    return workspaceReady ? <RubricBuilderPage /> : null;
  }

  it("shows the opened rubric when the page shows again, its first criterion selected when the old one is gone", async () => {
    render(
      <AssessmentProvider>
        <Session rubric={pondRubric()} />
        <KeptPage />
      </AssessmentProvider>,
    );
    await screen.findByDisplayValue("Sampling");
    const base = createDefaultRubric();
    const opened: Rubric = {
      ...base,
      assignmentInfo: { ...base.assignmentInfo, title: "Kiln log" },
      criteria: [
        { ...base.criteria[0]!, id: "k1", name: "Firing" },
        { ...base.criteria[0]!, id: "k2", name: "Glaze" },
      ],
    };
    act(() => session?.setActiveTab("rubric-library"));
    act(() => session?.setSharedRubric(opened));
    expect(screen.getByDisplayValue("Sampling")).toBeInTheDocument();
    act(() => session?.setActiveTab("rubric-creator"));
    expect(await screen.findByDisplayValue("Firing")).toBeInTheDocument();
    expect(screen.getByText("1 of 2")).toBeInTheDocument();
    await act(() => new Promise((resolve) => setTimeout(resolve, 450)));
    expect(session?.sharedRubric).toBe(opened);
  });
});
