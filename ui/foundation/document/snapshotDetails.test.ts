import { describe, expect, it } from "vitest";

import { sampleSnapshot, sessionWork } from "../testing/sessionFixtures";
import { buildSessionSnapshot } from "../session/sessionSnapshot";
import { snapshotWithDetails } from "./snapshotDetails";

describe("snapshotWithDetails", () => {
  it.each([
    { assignmentLetter: "B", assignmentNumber: 2, sessionName: "Lab report", version: "003" },
    { assignmentLetter: "", assignmentNumber: Number.NaN, sessionName: "", version: "x" },
  ])("writes %j as the snapshot builder does, keys in their places", (metadata) => {
    const given = snapshotWithDetails(sampleSnapshot(), metadata);
    const built = buildSessionSnapshot(sessionWork(), metadata, { exportedAt: given.exportedAt });
    expect(JSON.stringify(given)).toBe(JSON.stringify(built));
  });
});
