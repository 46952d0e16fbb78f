// How a chosen logo file is judged and described. Pure.

export const MAX_LOGO_BYTES = 5 * 1024 * 1024;
export const LOGO_ACCEPT_TYPES = "image/png,image/jpeg,image/gif,image/svg+xml,image/webp";
const ACCEPTED_TYPES = new Set(LOGO_ACCEPT_TYPES.split(","));

export interface ChosenFile {
  name?: string | null;
  type?: string | null;
  size?: number | null;
}

/** A byte count as shown to the user. */
export function formatFileSize(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined || !Number.isFinite(bytes) || bytes === 0) return "0 KB";
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

/** Why the file cannot be the logo, or null when it can. */
export function checkLogoFile(file: ChosenFile | null | undefined): string | null {
  if (file === null || file === undefined) return "No file was chosen.";
  const name = file.name === null || file.name === undefined || file.name === "" ? "This file" : file.name;
  if (!ACCEPTED_TYPES.has(file.type ?? "")) return `${name} is not a PNG, JPG, SVG, GIF or WebP image.`;
  const size = file.size ?? 0;
  if (size >= MAX_LOGO_BYTES) return `${name} is ${formatFileSize(size)}. Logos must be under 5 MB.`;
  return null;
}

/** The image format in capitals ("PNG", "JPG", "SVG" ...), or "Image". */
export function imageFormatLabel(dataUrl: string | null | undefined, fileName?: string | null): string {
  const fromData = /^data:image\/([a-z0-9.+-]+)/i.exec(dataUrl ?? "")?.[1];
  const fromName = /\.([^./\\]+)$/.exec(fileName ?? "")?.[1];
  const format = (fromData ?? fromName ?? "").toLowerCase();
  if (format === "") return "Image";
  const named = format === "svg+xml" ? "svg" : format === "jpeg" ? "jpg" : format;
  return named.toUpperCase();
}

export interface LogoHint {
  tone: "warn" | "good";
  text: string;
}

const known = (value: number | null | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;

/** What to tell the user about printing a loaded logo. */
export function logoPrintHints(image: { width?: number | null; height?: number | null; format?: string | null }): LogoHint[] {
  const { width, height } = image;
  const isSvg = (image.format ?? "").toUpperCase() === "SVG";
  const hints: LogoHint[] = [];
  if (!isSvg && known(width) && width < 200) {
    hints.push({
      tone: "warn",
      text: `It is small (${width} \u00d7 ${height ?? 0} px), so it may look blurry when printed. A version at least 400 px wide prints sharply.`,
    });
  }
  if (known(width) && known(height) && height > 1.5 * width) {
    hints.push({
      tone: "warn",
      text: "It is tall and narrow, so it will print quite small. A wide (landscape) version of your logo reads better in a report header.",
    });
  }
  if (hints.length === 0) {
    hints.push({ tone: "good", text: isSvg ? "Vector logo: it prints sharply at any size." : "Good size for printing." });
  }
  return hints;
}

export interface ReportExport {
  tabId: string;
  page: string;
  exports: string;
}

export const REPORT_EXPORTS: readonly ReportExport[] = Object.freeze([
  { tabId: "assignment-prompt-generator", page: "Assignment Details", exports: "Assignment sheet (HTML)" },
  { tabId: "rubric-creator", page: "Rubric Builder", exports: "Rubric (HTML, Print / PDF)" },
  { tabId: "grading-tool", page: "Grading Tool", exports: "Student grade report (HTML, Print / PDF)" },
  { tabId: "class-manager", page: "Class Manager", exports: "Class report and individual reports" },
  { tabId: "gradebook", page: "Grade Book", exports: "Grade book (HTML)" },
]);
