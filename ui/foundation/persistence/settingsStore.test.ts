import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeHostBridge, type FakeHostBridge } from "../bridge/fakeHostBridge";
import { argsOf } from "../testing/hostScript";
import {
  flushSettings,
  loadSettings,
  readJsonSetting,
  readSettingsMap,
  settingsStore,
  writeJsonSetting,
} from "./settingsStore";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** A host that keeps what write_settings sends, and can hold a write until released. */
function settingsHost(initial: Record<string, unknown> = {}) {
  const host = installFakeHostBridge();
  host.answer("read_settings", () => initial);
  const held: (() => void)[] = [];
  let holding = false;
  host.answer("write_settings", () => (holding ? new Promise<null>((resolve) => held.push(() => resolve(null))) : null));
  return {
    host,
    written: () => argsOf(host, "write_settings").map((args) => args.settings),
    hold: () => (holding = true),
    releaseNext: () => held.shift()?.(),
  };
}

describe("readSettingsMap", () => {
  it.each<[unknown, Record<string, string>]>([
    [{ a: "1", b: 2, c: true, d: null, e: { x: 1 }, f: Number.NaN }, { a: "1", b: "2", c: "true" }],
    [null, {}],
    [["a"], {}],
    ["text", {}],
  ])("%j reads as %j", (answer, map) => {
    expect(readSettingsMap(answer)).toEqual(map);
  });
});

describe("settingsStore writes", () => {
  it("coalesces changes closer than 300 ms into one write of the whole map", async () => {
    const { written } = settingsHost({ "scoreharbour.lastPage": "home" });
    await loadSettings();

    settingsStore.setItem("scoreharbour.tutorialSeen", true);
    await vi.advanceTimersByTimeAsync(200);
    settingsStore.setItem("scoreharbour.homeFilesOpen", "true");
    settingsStore.removeItem("scoreharbour.lastPage");
    await vi.advanceTimersByTimeAsync(299);
    expect(written()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);

    expect(written()).toEqual([{ "scoreharbour.tutorialSeen": "true", "scoreharbour.homeFilesOpen": "true" }]);
    expect(settingsStore.getItem("scoreharbour.lastPage")).toBeNull();
  });

  it.each<[string, () => void]>([
    ["removing a key that is not there", () => settingsStore.removeItem("scoreharbour.tutorialSeen")],
    ["setting the value a key already has", () => settingsStore.setItem("scoreharbour.lastPage", "home")],
    ["setting a value that reads as the same text", () => settingsStore.setItem("scoreharbour.count", 3)],
  ])("writes nothing for %s", async (_case, change) => {
    const { written } = settingsHost({ "scoreharbour.lastPage": "home", "scoreharbour.count": "3" });
    await loadSettings();
    change();
    await vi.advanceTimersByTimeAsync(1000);
    expect(written()).toEqual([]);
  });

  it("sends writes one at a time, in order, each with the map as it was when it started", async () => {
    const { written, hold, releaseNext } = settingsHost();
    await loadSettings();
    hold();

    settingsStore.setItem("k", "1");
    await vi.advanceTimersByTimeAsync(300);
    settingsStore.setItem("k", "2");
    await vi.advanceTimersByTimeAsync(300);
    expect(written()).toEqual([{ k: "1" }]);

    releaseNext();
    await vi.advanceTimersByTimeAsync(0);
    expect(written()).toEqual([{ k: "1" }, { k: "2" }]);
    releaseNext();
  });

  it("goes on after a failed write, which only the console hears of, and flush reports the last result", async () => {
    const { host, written } = settingsHost();
    await loadSettings();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    host.fail("write_settings", "Could not save settings.json: Permission denied");

    settingsStore.setItem("k", "1");
    await vi.advanceTimersByTimeAsync(300);
    expect(error).toHaveBeenCalledWith("Failed to save settings:", "Could not save settings.json: Permission denied");
    await expect(flushSettings()).rejects.toBe("Could not save settings.json: Permission denied");

    host.answer("write_settings", () => null);
    settingsStore.setItem("k", "2");
    await expect(flushSettings()).resolves.toBeUndefined();
    expect(written()).toEqual([{ k: "1" }, { k: "2" }]);
  });

  it("flushes a pending change at once", async () => {
    const { written } = settingsHost();
    await loadSettings();
    settingsStore.setItem("k", "v");
    await flushSettings();
    expect(written()).toEqual([{ k: "v" }]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(written()).toHaveLength(1);
  });
});

describe("loadSettings", () => {
  it("after a failed read keeps changes in memory only", async () => {
    const host = installFakeHostBridge();
    host.fail("read_settings", "Could not read settings.json: Permission denied");
    host.answer("write_settings", () => null);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});

    await expect(loadSettings()).rejects.toBe("Could not read settings.json: Permission denied");
    settingsStore.setItem("scoreharbour.lastPage", "gradebook");
    await vi.advanceTimersByTimeAsync(1000);
    await flushSettings();

    expect(settingsStore.getItem("scoreharbour.lastPage")).toBe("gradebook");
    expect(host.invokedCommands()).toEqual(["read_settings"]);
    expect(error).toHaveBeenCalledWith("Failed to load settings:", "Could not read settings.json: Permission denied");
  });

  it("moves keys of an older version in from local storage, writes once, then clears it", async () => {
    localStorage.setItem("gradingPolicies", "[1]");
    localStorage.setItem("scoreharbour.lastPage", "help");
    const { written } = settingsHost({ "scoreharbour.lastPage": "gradebook" });

    await loadSettings();

    expect(written()).toEqual([{ "scoreharbour.lastPage": "gradebook", gradingPolicies: "[1]" }]);
    expect(localStorage.length).toBe(0);
    expect(settingsStore.getItem("gradingPolicies")).toBe("[1]");
  });

  it("keeps local storage and the values when the moving write fails, and writes stay allowed", async () => {
    localStorage.setItem("gradingPolicies", "[1]");
    const { host, written } = settingsHost();
    host.fail("write_settings", "Disk full.");

    await expect(loadSettings()).rejects.toBe("Disk full.");
    expect(localStorage.getItem("gradingPolicies")).toBe("[1]");

    host.answer("write_settings", () => null);
    settingsStore.setItem("k", "v");
    await flushSettings();
    expect(written()).toHaveLength(2);
  });

  it("touches nothing when local storage holds only keys the map has", async () => {
    localStorage.setItem("k", "old");
    const { written } = settingsHost({ k: "new" });
    await loadSettings();
    expect(written()).toEqual([]);
    expect(localStorage.getItem("k")).toBe("old");
    expect(settingsStore.getItem("k")).toBe("new");
  });

  it("uses local storage, without writing, until the settings are loaded", async () => {
    const { written } = settingsHost();
    settingsStore.setItem("lastViewedPolicyId", "p1");
    expect(localStorage.getItem("lastViewedPolicyId")).toBe("p1");
    expect(settingsStore.getItem("lastViewedPolicyId")).toBe("p1");
    await vi.advanceTimersByTimeAsync(1000);
    expect(written()).toEqual([]);
  });
});

describe("JSON settings", () => {
  let host: FakeHostBridge;
  beforeEach(async () => {
    host = settingsHost({ good: "[1,2]", broken: "[1,", wrong: "{}" }).host;
    await loadSettings();
  });

  it.each([
    ["good", [1, 2]],
    ["broken", ["fallback"]],
    ["wrong", ["fallback"]],
    ["absent", ["fallback"]],
  ])("reads %s with a fallback", (key, value) => {
    expect(readJsonSetting(key, (v) => (Array.isArray(v) ? (v as unknown[]) : null), ["fallback"])).toEqual(value);
  });

  it("writes compact JSON", async () => {
    writeJsonSetting("x", { a: [1, "b"] });
    await flushSettings();
    expect(argsOf(host, "write_settings")[0]?.settings).toMatchObject({ x: '{"a":[1,"b"]}' });
  });
});
