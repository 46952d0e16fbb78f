import { afterEach, describe, expect, it } from "vitest";

import { closeWizard, getWizardRequest, openAssignmentWizard, openRubricWizard, resetWizardStoreForTests, subscribeWizardRequest } from "./wizardStore";

afterEach(() => resetWizardStoreForTests());

describe("the wizard store", () => {
  it("publishes one open request and resolves it with the result it is closed with", async () => {
    let told = 0;
    subscribeWizardRequest(() => told++);
    const result = openAssignmentWizard({ suggestion: "A3" });
    expect(getWizardRequest()).toMatchObject({ id: 1, kind: "assignment", options: { suggestion: "A3" } });

    closeWizard({ path: "C:\\P\\Assignments\\A3" });
    await expect(result).resolves.toEqual({ path: "C:\\P\\Assignments\\A3" });
    expect(getWizardRequest()).toBeNull();
    expect(told).toBe(2);
  });

  it("resolves the open wizard with null when another opens, and closing without a result gives null", async () => {
    const first = openAssignmentWizard();
    const second = openRubricWizard({ name: "Lab" });
    await expect(first).resolves.toBeNull();
    expect(getWizardRequest()).toMatchObject({ id: 2, kind: "rubric" });
    closeWizard();
    await expect(second).resolves.toBeNull();
  });
});
