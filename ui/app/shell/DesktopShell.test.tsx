import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { AssessmentProvider } from "../../foundation/assessment/AssessmentProvider";
import { DocumentProvider } from "../../foundation/document";
import { resetAutosaveForTests } from "../../foundation/document/autosaveSettings";
import { GradingPolicyService } from "../../foundation/policies/gradingPolicyService";
import { GradingPolicyServiceContext } from "../../foundation/policies/gradingQueries";
import { memorySettings } from "../../foundation/policies/gradingTestSupport";
import { hostWithSettings, settle } from "../../foundation/testing/hostScript";
import type { PageId } from "../../foundation/tools";
import { DesktopShell } from "./DesktopShell";

function Application() {
  const [page, setPage] = useState<PageId>("home");
  return (
    <DesktopShell activePage={page} onSelectPage={setPage}>
      <p>Showing {page}</p>
    </DesktopShell>
  );
}

describe("DesktopShell", () => {
  it("frames the page over the real document controller, autosave and sidebar badges", async () => {
    vi.spyOn(console, "info").mockImplementation(() => {});
    resetAutosaveForTests();
    const host = await hostWithSettings();
    for (const command of ["set_recent_files", "set_title"]) host.answer(command, () => null);
    host.answerRaw("write_workspace", () => null);
    host.answer("take_launch_file", () => null);
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    render(
      <QueryClientProvider client={client}>
        <GradingPolicyServiceContext value={new GradingPolicyService(memorySettings())}>
          <AssessmentProvider>
            <DocumentProvider>
              <Application />
            </DocumentProvider>
          </AssessmentProvider>
        </GradingPolicyServiceContext>
      </QueryClientProvider>,
    );
    await act(settle);

    const main = screen.getByRole("main");
    expect(main).toHaveClass("tab-content", "qz-content");
    expect(main.closest(".qz-app")).not.toBeNull();
    expect(within(main).getByText("Showing home")).toBeInTheDocument();

    const status = screen.getByRole("status");
    expect(within(status).getByText("Untitled")).toHaveAttribute("title", "Not saved to a file yet (File > Save)");
    expect(within(status).getByText("Autosave off")).toBeInTheDocument();
    const logoItem = within(screen.getByRole("navigation", { name: "Sections" })).getByRole("button", { name: "Logo Settings None" });
    expect(within(logoItem).getByText("None")).toHaveClass("tone-muted");

    await userEvent.click(logoItem);
    expect(within(main).getByText("Showing logo-settings")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Logo Settings");
  });
});
