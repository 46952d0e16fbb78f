// The school logo as an image element of a report.

import { getSchoolLogo } from "../logo/logoStore";
import { finiteOr } from "../json/jsonValue";
import { escapeHtml } from "../text/escapeHtml";

export interface LogoOptions {
  className?: string | undefined;
  style?: string | undefined;
  alt?: string | undefined;
  maxHeight?: number | undefined;
  maxWidth?: number | undefined;
}

const LOGO_DEFAULTS = {
  className: "school-logo",
  style: "",
  alt: "School Logo",
  maxHeight: 80,
  maxWidth: 300,
} as const;

type LogoSource = () => string | null;

let readLogo: LogoSource = getSchoolLogo;

/** Where the reports read the logo (a data URL, or null for none); the logo store unless told otherwise. */
export function setReportLogoSource(source: LogoSource): void {
  readLogo = source;
}

function storedLogo(): string | null {
  try {
    const logo = readLogo();
    return typeof logo === "string" && logo !== "" ? logo : null;
  } catch (error) {
    console.warn("Could not read the school logo:", error);
    return null;
  }
}

/** The image markup of the stored school logo, or the empty text when none is stored. */
export function logoImgHtml(options: LogoOptions = {}): string {
  const logo = storedLogo();
  if (logo === null) return "";
  const className = options.className ?? LOGO_DEFAULTS.className;
  const alt = options.alt ?? LOGO_DEFAULTS.alt;
  const extraStyle = options.style ?? LOGO_DEFAULTS.style;
  const maxHeight = finiteOr(options.maxHeight, LOGO_DEFAULTS.maxHeight);
  const maxWidth = finiteOr(options.maxWidth, LOGO_DEFAULTS.maxWidth);
  const style = `max-height: ${maxHeight}px; max-width: ${maxWidth}px; object-fit: contain; ${extraStyle}`;
  return `<img src="${escapeHtml(logo)}" alt="${escapeHtml(alt)}" class="${escapeHtml(className)}" style="${escapeHtml(style)}">`;
}
