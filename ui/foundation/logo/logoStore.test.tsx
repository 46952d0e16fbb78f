import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { flushSettings, settingsStore } from "../persistence/settingsStore";
import { argsOf, hostWithSettings } from "../testing/hostScript";
import { getSchoolLogo, getSchoolLogoInfo, hasSchoolLogo, LOGO_CHANGED_EVENT, removeSchoolLogo, setSchoolLogo, useSchoolLogo } from "./logoStore";

const PNG = "data:image/png;base64,iVBORw0KGgo=";

describe("the logo store", () => {
  it("stores the logo in three settings and announces each change once", async () => {
    const host = await hostWithSettings();
    const changed = vi.fn();
    window.addEventListener(LOGO_CHANGED_EVENT, changed);

    setSchoolLogo({ data: PNG, name: "crest.png", size: 2048 });
    expect(changed).toHaveBeenCalledTimes(1);
    expect(getSchoolLogoInfo()).toEqual({ logo: PNG, name: "crest.png", size: 2048, exists: true });
    await flushSettings();
    expect(argsOf(host, "write_settings").at(-1)?.settings).toEqual({ schoolLogo: PNG, schoolLogoName: "crest.png", schoolLogoSize: "2048" });

    removeSchoolLogo();
    expect(changed).toHaveBeenCalledTimes(2);
    expect(getSchoolLogoInfo()).toEqual({ logo: null, name: "Unknown", size: 0, exists: false });
    expect(hasSchoolLogo()).toBe(false);
    window.removeEventListener(LOGO_CHANGED_EVENT, changed);
  });

  it('names a logo without a name "Logo" and an unknown size "0"', async () => {
    await hostWithSettings({ schoolLogoSize: "x" });
    expect(getSchoolLogoInfo().size).toBe(0);
    setSchoolLogo({ data: PNG });
    expect([settingsStore.getItem("schoolLogoName"), settingsStore.getItem("schoolLogoSize")]).toEqual(["Logo", "0"]);
  });

  it("answers no logo, with a console warning, when the settings cannot be read", () => {
    vi.spyOn(settingsStore, "getItem").mockImplementation(() => {
      throw new Error("storage is gone");
    });
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(getSchoolLogo()).toBeNull();
    expect(getSchoolLogoInfo()).toEqual({ logo: null, name: "Unknown", size: 0, exists: false });
    expect(warn.mock.calls.map((call) => call[0] as unknown)).toEqual([
      "Error accessing school logo from session storage:",
      "Error accessing school logo info:",
    ]);
  });

  it("keeps the hook current", async () => {
    await hostWithSettings();
    const { result } = renderHook(() => useSchoolLogo());
    expect(result.current.exists).toBe(false);
    act(() => setSchoolLogo({ data: PNG, name: "crest.png", size: 1 }));
    expect(result.current).toMatchObject({ exists: true, name: "crest.png" });
  });
});
