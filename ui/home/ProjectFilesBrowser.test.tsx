import { fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";

import { emptyProjectScan, readProjectScan, type ProjectScan } from "../foundation/bridge/projectTypes";
import type { ProjectView } from "../foundation/project/useProject";
import { hostWithSettings } from "../foundation/testing/hostScript";
import { ProjectFilesBrowser } from "./ProjectFilesBrowser";

const STOPPED = "This folder holds more than ScoreHarbour looks through, so only the files found first are listed.";

function viewOf(contents: ProjectScan): ProjectView {
  return {
    path: "/courses/Everything",
    name: "Everything",
    assignments: [],
    activeAssignment: null,
    activeAssignmentPath: null,
    isProject: false,
    contents,
    scanned: true,
    error: null,
    loading: false,
    recent: [],
    refresh: () => Promise.resolve(),
  };
}

beforeEach(async () => {
  const host = await hostWithSettings();
  host.answer("write_settings", () => null);
});

describe("ProjectFilesBrowser", () => {
  it.each([
    ["a scan that stopped at its limit", { ...emptyProjectScan(), stoppedEarly: true as const }, true],
    ["a whole scan", emptyProjectScan(), false],
  ])("says whether the list is complete for %s", (_label, contents, said) => {
    render(<ProjectFilesBrowser project={viewOf(contents)} handlers={{}} openPath={() => undefined} />);
    fireEvent.click(screen.getByRole("button", { name: /All files in Everything/ }));
    expect(screen.queryByText(STOPPED) !== null).toBe(said);
  });

  it("takes the host's word that the scan stopped, and nothing else for it", () => {
    expect(readProjectScan({ stoppedEarly: true }).stoppedEarly).toBe(true);
    expect("stoppedEarly" in readProjectScan({ stoppedEarly: "yes" })).toBe(false);
    expect("stoppedEarly" in readProjectScan({})).toBe(false);
  });
});
