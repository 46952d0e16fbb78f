import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { useEffect } from "react";
import { beforeAll, describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { useAssessment } from "../../foundation/assessment/useAssessment";
import { stubEditorLayout } from "../../foundation/testing/editorLayout";
import { settle } from "../../foundation/testing/hostScript";
import { defaultAssignmentDetails, type AssignmentDetails } from "../../foundation/model/assignmentDetails";
import { AiRubricPromptPage } from "./AiRubricPromptPage";

function Shown({ details, form }: { details?: Partial<AssignmentDetails>; form?: Record<string, string> }) {
  const { activeTab, setActiveTab, initializeAssignmentPromptFormData, updateAIPromptFormData } = useAssessment();
  useEffect(() => {
    if (details !== undefined) initializeAssignmentPromptFormData(details);
    for (const [field, value] of Object.entries(form ?? {})) updateAIPromptFormData(field, value);
    setActiveTab("ai-prompt-generator");
  }, [setActiveTab, initializeAssignmentPromptFormData, updateAIPromptFormData, details, form]);
  return activeTab === "ai-prompt-generator" ? <AiRubricPromptPage /> : null;
}

async function showPage(details?: Record<string, unknown>, form?: Record<string, string>) {
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <AssessmentProvider>
        <div id="qz-page-actions" />
        <Shown {...(details !== undefined ? { details } : {})} {...(form !== undefined ? { form } : {})} />
      </AssessmentProvider>
    </QueryClientProvider>,
  );
  await settle();
}

describe("the AI Rubric Prompt page", () => {
  beforeAll(stubEditorLayout);

  it("sets the threshold with the course type and previews the levels against it", async () => {
    await showPage();
    fireEvent.click(screen.getByRole("radio", { name: /Diploma Course/ }));
    expect(screen.getByText("55%")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("radio", { name: /Option A/ }));
    expect(screen.getByText("Acceptable = 55% — aligned exactly with the passing threshold")).toBeInTheDocument();
    const preview = screen.getByRole("region", { name: "Achievement Levels Preview" });
    expect(within(preview).getByText("55 pts (55%)")).toBeInTheDocument();
    expect(within(preview).getAllByText("PASSING")).toHaveLength(4);
    expect(screen.getByRole("button", { name: /Generate AI Prompt/ })).toBeDisabled();
  });

  it("takes the session's Assignment Details in and composes the prompt", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    await showPage({ assignmentTitle: "Essay", weightPercentage: "30", subjectArea: "English", assignmentDescription: "<p>Write it</p>", clos: [{ id: 1, number: "1", text: "Argue", type: "CLO" }], gradingCriteria: "" });
    expect(screen.getByText(/Assignment detected: “Essay”/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Import Data" }));
    expect(alert).toHaveBeenCalledWith("Assignment data imported successfully! Review and adjust as needed.");
    expect(screen.getByLabelText("Total Points")).toHaveValue("120");
    expect(screen.getByLabelText("Assignment Description *")).toHaveValue("Write it");
    fireEvent.change(screen.getByLabelText("Program Type *"), { target: { value: "Degree Programs" } });
    fireEvent.click(screen.getByRole("button", { name: /Generate AI Prompt/ }));
    const prompt = screen.getByTestId("rubric-prompt-output").textContent ?? "";
    expect(prompt).toContain("**Course Level:** Degree Programs - Semester 1");
    expect(prompt).toContain("- Total Points: 120 points");
    alert.mockRestore();
  });

  it.each<[string, Record<string, unknown> | undefined]>([
    ["a fresh session", undefined],
    ["the Assignment Details page's default record", defaultAssignmentDetails() as unknown as Record<string, unknown>],
  ])("offers nothing to import from %s", async (_what, details) => {
    await showPage(details, { assignmentType: "Lab report", subjectArea: "Chemistry" });
    expect(screen.queryByText(/Assignment detected/)).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Import Data" })).not.toBeInTheDocument();
    expect(screen.getByLabelText("Assignment Type *")).toHaveValue("Lab report");
  });

  it("imports a title without putting placeholders over what was typed", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    await showPage({ assignmentTitle: "Buffers" }, { subjectArea: "Chemistry", assignmentDescription: "<p>Titrate it</p>", criteriaType: "user-provided", userCriteria: "Accuracy" });
    fireEvent.click(screen.getByRole("button", { name: "Import Data" }));
    expect(alert).toHaveBeenCalledWith("Assignment data imported successfully! Review and adjust as needed.");
    expect(screen.getByLabelText("Assignment Type *")).toHaveValue("Buffers");
    expect(screen.getByLabelText("Subject Area *")).toHaveValue("Chemistry");
    expect(screen.getByLabelText("Assignment Description *")).toHaveValue("Titrate it");
    expect(screen.getByLabelText("Your Criteria *")).toHaveValue("Accuracy");
    alert.mockRestore();
  });

  it("keeps objectives an older form holds as text when one is added", async () => {
    await showPage(undefined, { learningObjectives: "Plan a site\nTest it" });
    fireEvent.click(screen.getByRole("button", { name: /Add CLO/ }));
    expect(screen.getAllByRole("textbox", { name: /^Objective \d+$/ }).map((box) => (box as HTMLInputElement).value)).toEqual(["Plan a site", "Test it", ""]);
  });

  it("names the formatting editor of a field by the field, and keeps a table of the description in it", async () => {
    const table = "<p>Parts:</p><table><tbody><tr><td>Data</td><td>40%</td></tr></tbody></table>";
    await showPage(undefined, { assignmentDescription: table });
    fireEvent.click(screen.getByRole("button", { name: "Edit Assignment Description * with formatting" }));
    const editor = within(await screen.findByRole("dialog", { name: "Assignment Description *" })).getByRole("textbox", { name: "Assignment Description *" });
    expect(editor.querySelectorAll("table td")).toHaveLength(2);
  });
});
