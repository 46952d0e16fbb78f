/// <reference types="node" />
import { spawnSync } from "node:child_process";
import { resolve } from "node:path";

import { describe, expect, it } from "vitest";

const UI = resolve(import.meta.dirname, "../..");

describe("the page list", () => {
  it("is the one made from config/pages.json, which the host's View menu is made from too", () => {
    const check = spawnSync(process.execPath, ["scripts/make-page-list.mjs", "--check"], { cwd: UI, encoding: "utf8" });
    expect(check.stderr).toBe("");
    expect(check.status).toBe(0);
  });
});
