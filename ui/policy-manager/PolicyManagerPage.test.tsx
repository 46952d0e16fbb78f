import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { beforeEach, describe, expect, it } from "vitest";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import type { AssessmentStore } from "../foundation/assessment/assessmentStore";
import { useAssessment, useAssessmentStore, type AssessmentState } from "../foundation/assessment/useAssessment";
import { writesDuring } from "../foundation/testing/writesDuring";
import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import { gradingPolicyService } from "../foundation/policies/gradingPolicies";
import { bootstrapPolicies } from "../foundation/policies/gradingPolicyService";
import { normalizeLatePolicy, type LatePolicy } from "../foundation/policies/latePolicy";
import type { FakeHostBridge } from "../foundation/bridge/fakeHostBridge";
import { argsOf, hostWithSettings } from "../foundation/testing/hostScript";
import { PolicyManagerPage } from "./PolicyManagerPage";

const OWN = "Studio Degree Scale";

let session: AssessmentState | null = null;
let store: AssessmentStore | null = null;
let host: FakeHostBridge | null = null;

function Session({ withClass, late }: { withClass: boolean; late: LatePolicy[] }) {
  const state = useAssessment();
  const own = useAssessmentStore();
  const { setClassList, setActiveTab, setCustomLatePolicies, updateCourseInfo } = state;
  useEffect(() => {
    session = state;
    store = own;
  });
  useEffect(() => {
    if (late.length > 0) setCustomLatePolicies(late);
    updateCourseInfo("code", "ART101");
    if (withClass) setClassList({
      students: [],
      gradingProgress: [],
      courseMetadata: { courseCode: "ART101", courseName: "Drawing", programType: "Degree" },
    });
    setActiveTab("policy-manager");
  }, [withClass, late, setClassList, setActiveTab, setCustomLatePolicies, updateCourseInfo]);
  return null;
}

function Page() {
  const { workspaceReady, activeTab } = useAssessment();
  return workspaceReady && activeTab === "policy-manager" ? <PolicyManagerPage /> : null;
}

function renderPage(withClass = true, late: LatePolicy[] = []) {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <AssessmentProvider>
        <Session withClass={withClass} late={late} />
        <Page />
      </AssessmentProvider>
    </QueryClientProvider>,
  );
}

const listItem = (name: string): HTMLElement => {
  const item = [...document.querySelectorAll<HTMLElement>(".pm-list .pm-item")].find((entry) => entry.querySelector("strong")?.textContent === name);
  if (item === undefined) throw new Error(`no list item ${name}`);
  return item;
};

const sessionSelect = (): HTMLSelectElement => screen.getByRole("combobox", { name: /^2\. Grading policy/ });

beforeEach(async () => {
  session = null;
  host = await hostWithSettings();
  host.answerRaw("write_workspace", () => null);
  host.answer("show_message", () => null);
  host.answerRaw("save_download", () => "/home/ada/policy.json");
  settingsStore.removeItem(SETTING.programPolicyDefaults);
  settingsStore.removeItem(SETTING.gradingPolicies);
  settingsStore.removeItem(SETTING.currentProgramTypeSelection);
  settingsStore.removeItem(SETTING.policyManagerTab);
  gradingPolicyService.savePolicies([]);
  bootstrapPolicies(gradingPolicyService);
  gradingPolicyService.initializeDefaults();
  await gradingPolicyService.createPolicy({
    name: OWN,
    description: "",
    associatedProgramTypes: ["Degree"],
    programTypes: ["Degree"],
    isActive: true,
    gradeScale: [{ alphaGrade: "P", gradePoint: 1, lowPercent: 50, highPercent: 100, description: "" }, { alphaGrade: "F", gradePoint: 0, lowPercent: 0, highPercent: 49, description: "" }],
  });
});

describe("the Policy Manager's session panel and list agree", () => {
  it.each([
    ["the session panel's selector", async (user: ReturnType<typeof userEvent.setup>) => {
      const option = within(sessionSelect()).getByRole("option", { name: OWN });
      await user.selectOptions(sessionSelect(), option);
    }],
    ["the detail's Use for this session", async (user: ReturnType<typeof userEvent.setup>) => {
      await user.click(listItem(OWN));
      await user.click(screen.getByRole("button", { name: "Use for this session" }));
    }],
  ])("a policy chosen through %s is the session's everywhere at once", async (_how, choose) => {
    const user = userEvent.setup();
    renderPage();
    await waitFor(() => expect(listItem(OWN)).toBeTruthy());
    expect(sessionSelect().selectedOptions[0]?.textContent).not.toBe(OWN);

    await choose(user);

    await waitFor(() => expect(sessionSelect().selectedOptions[0]?.textContent).toBe(OWN));
    expect(within(listItem(OWN)).queryByText("This session")).not.toBeNull();
    expect(within(listItem(OWN)).getByText(/^Used for /).textContent).toBe("Used for Degree");
    expect(screen.getByText("P F · pass 50%", { selector: ".pm-session .pm-note, .pm-session .pm-note *", exact: false })).toBeTruthy();
    await user.click(listItem(OWN));
    expect(screen.getByText("Used by this session")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Use for this session" })).toBeNull();
  });

  it("a program level chosen in the session panel is the page's level: the detail offers the policy for it", async () => {
    const user = userEvent.setup();
    renderPage(false);
    await waitFor(() => expect(listItem(OWN)).toBeTruthy());
    await user.click(listItem(OWN));
    expect(screen.queryByRole("button", { name: "Use for this session" })).toBeNull();

    await user.selectOptions(screen.getByRole("combobox", { name: /^1\. Program level/ }), "Degree");

    await user.click(await screen.findByRole("button", { name: "Use for this session" }));
    await waitFor(() => expect(sessionSelect().selectedOptions[0]?.textContent).toBe(OWN));
    const degree = [...document.querySelectorAll<HTMLElement>(".pm-levels li")].find((line) => line.firstElementChild?.textContent?.startsWith("Degree"));
    expect(degree?.textContent).toContain("This session");
    expect(within(degree!).getByRole("img", { name: "Uses this policy" })).toBeInTheDocument();
  });
});

describe("the Policy Manager's late policies", () => {
  it("a tab asked for by the Calculators opens once; the stored tab decides again after it", async () => {
    settingsStore.setItem(SETTING.policyManagerTab, "late");
    window.sessionStorage.setItem("policyManagerActiveMainTab", "scales");
    renderPage();
    await waitFor(() => expect(screen.getByRole("tab", { name: /^Grading scales/ }).getAttribute("aria-selected")).toBe("true"));
    expect(window.sessionStorage.getItem("policyManagerActiveMainTab")).toBeNull();
    cleanup();
    renderPage();
    await waitFor(() => expect(screen.getByRole("tab", { name: /^Late policies/ }).getAttribute("aria-selected")).toBe("true"));
  });

  it("a late policy taken for the session, from its card or from the session panel, is one write", async () => {
    settingsStore.setItem(SETTING.policyManagerTab, "late");
    const strict = normalizeLatePolicy({ id: "late-1", name: "Strict", penaltiesByDay: { 1: 0.5 } });
    const user = userEvent.setup();
    renderPage(true, [strict]);
    const card = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('[data-late-policy="late-1"]');
      if (found === null) throw new Error("no card yet");
      return found;
    });
    expect(await writesDuring(store as AssessmentStore, () => user.click(within(card).getByRole("button", { name: "Use for this session" })))).toBe(1);
    expect(session?.currentLatePolicy.id).toBe("late-1");
    const chooser = screen.getByRole("combobox", { name: /^3\. Late policy/ });
    expect(await writesDuring(store as AssessmentStore, () => user.selectOptions(chooser, "default"))).toBe(1);
    expect(session?.currentLatePolicy.id).toBe("default");
  });

  it("an older late policy (days from its levels list) edited with every day removed is saved with the default's days", async () => {
    settingsStore.setItem(SETTING.policyManagerTab, "late");
    const older = normalizeLatePolicy({ id: "late-1", name: "Old Studio", levels: [{ day: 1, multiplier: 0.9 }, { day: 2, multiplier: 0.5 }] });
    const user = userEvent.setup();
    renderPage(true, [older]);
    const card = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('[data-late-policy="late-1"]');
      if (found === null) throw new Error("no card yet");
      return found;
    });
    expect(card.textContent).toContain("2+ days late \u221250%");
    await user.click(within(card).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog", { name: "Edit late policy" });
    for (const remove of within(dialog).getAllByRole("button", { name: "Remove" })) await user.click(remove);
    await user.click(within(dialog).getByRole("button", { name: "Save late policy" }));
    expect(session?.customLatePolicies[0]?.penaltiesByDay).toEqual({ 1: 0.2, 2: 0.4, 3: 1 });
    expect(document.querySelector('[data-late-policy="late-1"]')?.textContent).toContain("3+ days late \u2212100%");
  });
});

describe("course late policies", () => {
  const rows = (): string[] =>
    [...document.querySelectorAll<HTMLTableRowElement>(".pm-course tbody tr")].map((row) => [...row.querySelectorAll("input")].map((input) => input.value).join(":"));

  it("a day saved without a penalty is gone when the form reloads; a code with a trailing blank is another course", async () => {
    settingsStore.setItem(SETTING.policyManagerTab, "late");
    const user = userEvent.setup();
    renderPage();
    const code = await screen.findByTestId("course-late-code");
    expect((code as HTMLInputElement).value).toBe("ART101");
    expect(rows()).toEqual(["1:0.2", "2:0.4", "3:1"]);
    const second = screen.getAllByRole("spinbutton", { name: "Penalty (0 - 1)" })[1]!;
    await user.clear(second);
    await user.type(second, "0");
    await user.click(screen.getByRole("button", { name: "Save Late Policy" }));
    await waitFor(() => expect(rows()).toEqual(["1:0.2", "3:1"]));
    expect(session?.courseLatePolicies.ART101).toMatchObject({ id: "ART101", name: "ART101 Late Policy", penaltiesByDay: { 1: 0.2, 3: 1 } });
    expect(argsOf(host!, "show_message").map((args) => args.message)).toContain("Late policy saved for this course.");
    expect(screen.getByText(/^ART101 has its own late policy \(1 day 20% · 3\+ days 100%\), which is used instead\.$/)).toBeTruthy();

    await user.type(code, " ");
    await waitFor(() => expect(rows()).toEqual(["1:0.2", "2:0.4", "3:1"]));
    await user.click(screen.getByRole("button", { name: "Remove Course Policy" }));
    expect(session?.courseLatePolicies).toHaveProperty("ART101");
    await user.type(code, "{Backspace}");
    await waitFor(() => expect(rows()).toEqual(["1:0.2", "3:1"]));
  });
});

describe("grading policy files", () => {
  it("a built-in policy exported and imported again comes back as a new, active, own policy with its scale and levels", async () => {
    const builtIn = "Default Grading System \u2013 Current (Degree)";
    const user = userEvent.setup();
    renderPage();
    await user.click(await waitFor(() => listItem(builtIn)));
    expect(screen.queryByRole("button", { name: "Delete policy" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Export as JSON" }));
    const download = await waitFor(() => {
      const found = host?.calls.find((call) => call.kind === "invokeRaw" && call.command === "save_download");
      if (found?.kind !== "invokeRaw") throw new Error("no download yet");
      return found;
    });
    expect(download.headers["x-filename"]).toBe("default-grading-system-\u2013-current-(degree)-policy.json");
    const body = download.body;
    const exported = body instanceof Blob ? await body.text() : new TextDecoder().decode(body);
    const stored = gradingPolicyService.getStoredPolicies().find((entry) => entry.name === builtIn);
    expect(JSON.parse(exported)).toEqual(stored);

    const withoutName = { ...(JSON.parse(exported) as Record<string, unknown>), name: "" };
    await user.upload(screen.getByTestId("policy-file"), new File([JSON.stringify(withoutName)], "Copy of degree.JSON", { type: "application/json" }));
    await waitFor(() => expect(screen.getByRole("heading", { level: 3, name: "Copy of degree" })).toBeTruthy());
    const imported = gradingPolicyService.getStoredPolicies().find((entry) => entry.name === "Copy of degree");
    expect(imported).toMatchObject({ isActive: true, isDefault: false, gradeScale: stored?.gradeScale, associatedProgramTypes: stored?.associatedProgramTypes });
    expect(imported?.id).toMatch(/^custom_\d+$/);
    expect(screen.getByRole("button", { name: "Delete policy" })).toBeTruthy();

    await user.upload(screen.getByTestId("policy-file"), new File([JSON.stringify({ name: "Empty", gradeScale: [] })], "empty.json", { type: "application/json" }));
    await waitFor(() => expect(argsOf(host!, "show_message").map((args) => args.message)).toContain("The policy could not be imported.\n\nThis file has no grade scale."));
  });
});

describe("the policy editors are modal", () => {
  it.each([
    ["grading policy", "grading", "Edit policy", "Edit grading policy", "Save policy"],
    ["late policy", "late", "Edit", "Edit late policy", "Save late policy"],
  ])("the %s editor keeps Tab inside, leaves the page behind inert, and Escape is its Cancel", async (_editor, tab, openLabel, title, saveLabel) => {
    settingsStore.setItem(SETTING.policyManagerTab, tab);
    const older = normalizeLatePolicy({ id: "late-1", name: "Old Studio", levels: [{ day: 1, multiplier: 0.9 }] });
    const user = userEvent.setup();
    renderPage(true, [older]);
    if (tab === "grading") await user.click(await waitFor(() => listItem(OWN)));
    const opener = within(tab === "late" ? await waitFor(() => document.querySelector<HTMLElement>('[data-late-policy="late-1"]')!) : document.body).getByRole("button", { name: openLabel });
    await user.click(opener);
    const dialog = screen.getByRole("dialog", { name: title });
    expect(opener.closest("[inert]")).not.toBeNull();
    expect(dialog.closest("[inert]")).toBeNull();

    within(dialog).getByRole("button", { name: saveLabel }).focus();
    await user.tab();
    expect(within(dialog).getByRole("button", { name: "Close" })).toHaveFocus();
    await user.tab({ shift: true });
    expect(within(dialog).getByRole("button", { name: saveLabel })).toHaveFocus();

    const name = within(dialog).getAllByRole("textbox")[0]!;
    await user.clear(name);
    await user.type(name, "Never saved");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
    expect(opener.closest("[inert]")).toBeNull();
    expect(document.body.textContent).not.toContain("Never saved");
  });
});
