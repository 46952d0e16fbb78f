// The one school logo of the computer, kept in the settings store; every
// change is announced with the window event "scoreharbour:logo-changed".

import { useEffect, useState } from "react";

import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";

export const LOGO_CHANGED_EVENT = "scoreharbour:logo-changed";

export interface LogoInfo {
  logo: string | null;
  name: string;
  size: number;
  exists: boolean;
}

const NO_LOGO: LogoInfo = Object.freeze({ logo: null, name: "Unknown", size: 0, exists: false });

export function getSchoolLogo(): string | null {
  try {
    const logo = settingsStore.getItem(SETTING.schoolLogo);
    return logo === null || logo === "" ? null : logo;
  } catch (error) {
    console.warn("Error accessing school logo from session storage:", error);
    return null;
  }
}

export function getSchoolLogoInfo(): LogoInfo {
  try {
    const stored = settingsStore.getItem(SETTING.schoolLogo);
    const logo = stored === null || stored === "" ? null : stored;
    const size = Number.parseInt(settingsStore.getItem(SETTING.schoolLogoSize) ?? "", 10);
    return {
      logo,
      name: settingsStore.getItem(SETTING.schoolLogoName) ?? "Unknown",
      size: Number.isFinite(size) ? size : 0,
      exists: logo !== null,
    };
  } catch (error) {
    console.warn("Error accessing school logo info:", error);
    return { ...NO_LOGO };
  }
}

export function hasSchoolLogo(): boolean {
  return getSchoolLogo() !== null;
}

export function notifyLogoChanged(): void {
  window.dispatchEvent(new Event(LOGO_CHANGED_EVENT));
}

export interface NewLogo {
  data: string;
  name?: string | null;
  size?: number | null;
}

export function setSchoolLogo({ data, name, size }: NewLogo): void {
  settingsStore.setItem(SETTING.schoolLogo, data);
  settingsStore.setItem(SETTING.schoolLogoName, name === null || name === undefined || name === "" ? "Logo" : name);
  settingsStore.setItem(SETTING.schoolLogoSize, typeof size === "number" && Number.isFinite(size) ? String(Math.trunc(size)) : "0");
  notifyLogoChanged();
}

export function removeSchoolLogo(): void {
  settingsStore.removeItem(SETTING.schoolLogo);
  settingsStore.removeItem(SETTING.schoolLogoName);
  settingsStore.removeItem(SETTING.schoolLogoSize);
  notifyLogoChanged();
}

/** Calls `listener` after every change of the logo; answers the unsubscribe function. */
export function subscribeLogo(listener: () => void): () => void {
  window.addEventListener(LOGO_CHANGED_EVENT, listener);
  return () => window.removeEventListener(LOGO_CHANGED_EVENT, listener);
}

/** The stored logo, kept current by the change event. */
export function useSchoolLogo(): LogoInfo {
  const [info, setInfo] = useState(getSchoolLogoInfo);
  useEffect(() => subscribeLogo(() => setInfo(getSchoolLogoInfo())), []);
  return info;
}
