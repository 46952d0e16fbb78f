import { afterEach, describe, expect, it, vi } from "vitest";

import { settingsStore } from "../persistence/settingsStore";
import { hostWithSettings } from "../testing/hostScript";
import {
  autosaveIntervalLabel,
  getAutosaveSettings,
  normalizeAutosaveSettings,
  resetAutosaveForTests,
  setAutosaveSettings,
  subscribeAutosave,
} from "./autosaveSettings";

afterEach(() => resetAutosaveForTests());

describe("autosaveIntervalLabel", () => {
  it.each([
    [1, "every minute"],
    [45, "every 45 min"],
    [60, "every hour"],
    [120, "every 2 hours"],
    [90, "every 90 min"],
    [240, "every 4 hours"],
  ])("%i minutes: %s", (minutes, label) => {
    expect(autosaveIntervalLabel(minutes)).toBe(label);
  });
});

describe("autosave settings", () => {
  it.each<[unknown, object]>([
    [null, { enabled: false, minutes: 10, mode: "overwrite" }],
    [{ enabled: "true", minutes: 0, mode: "Version" }, { enabled: false, minutes: 10, mode: "overwrite" }],
    [{ enabled: true, minutes: 2.6, mode: "version" }, { enabled: true, minutes: 3, mode: "version" }],
    [{ enabled: true, minutes: 241 }, { enabled: true, minutes: 10, mode: "overwrite" }],
    [{ minutes: 240 }, { enabled: false, minutes: 240, mode: "overwrite" }],
  ])("%j reads as %j", (stored, settings) => {
    expect(normalizeAutosaveSettings(stored)).toEqual(settings);
  });

  it("are read once, merged on change, stored and told to subscribers", async () => {
    await hostWithSettings({ "scoreharbour.autosave": '{"enabled":true,"minutes":5}' });
    expect(getAutosaveSettings()).toEqual({ enabled: true, minutes: 5, mode: "overwrite" });
    settingsStore.setItem("scoreharbour.autosave", '{"enabled":false}');
    expect(getAutosaveSettings().enabled).toBe(true);
    const listener = vi.fn();
    subscribeAutosave(listener);
    setAutosaveSettings({ mode: "version", minutes: 500 });
    expect(getAutosaveSettings()).toEqual({ enabled: true, minutes: 10, mode: "version" });
    expect(settingsStore.getItem("scoreharbour.autosave")).toBe('{"enabled":true,"minutes":10,"mode":"version"}');
    expect(listener).toHaveBeenCalledOnce();
  });
});
