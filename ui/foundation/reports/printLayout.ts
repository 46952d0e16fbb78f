// The paper, orientation and margins a printed document asks for in its own
// page rule, read from its text. The engine would lay every document out on
// the print dialog's paper with its own margins, so the host is told these
// before the document prints.

export type PrintPaper = "letter" | "legal" | "a4";

export interface PrintLayout {
  /** null: the paper the print dialog offers. */
  paper: PrintPaper | null;
  landscape: boolean;
  /** Inches: top, right, bottom, left. */
  margins: readonly [number, number, number, number];
}

const PAPERS: readonly PrintPaper[] = ["letter", "legal", "a4"];

const INCHES_PER_UNIT: Readonly<Record<string, number>> = { in: 1, cm: 1 / 2.54, mm: 1 / 25.4, pt: 1 / 72, pc: 1 / 6, px: 1 / 96 };

// What the host takes as a margin; a rule beyond it is left to the dialog.
const WIDEST_MARGIN_INCHES = 3;

function inches(length: string): number | null {
  if (/^0+(\.0*)?$/.test(length)) return 0;
  const match = /^(\d+(?:\.\d+)?|\.\d+)(in|cm|mm|pt|pc|px)$/i.exec(length);
  const [, amount, unit] = match ?? [];
  if (amount === undefined || unit === undefined) return null;
  const value = Number(amount) * (INCHES_PER_UNIT[unit.toLowerCase()] ?? Number.NaN);
  return Number.isFinite(value) && value <= WIDEST_MARGIN_INCHES ? Math.round(value * 10000) / 10000 : null;
}

/** The four margins of a `margin` value in the order of CSS's shorthand, or null when it is not one. */
function marginsOf(value: string): PrintLayout["margins"] | null {
  const lengths = value.trim().split(/\s+/).map(inches);
  const [top, right = top, bottom = top, left = right] = lengths;
  if (lengths.length > 4 || lengths.includes(null) || top === undefined || top === null) return null;
  return [top, right ?? top, bottom ?? top, left ?? top] as const;
}

function declarations(rule: string): Map<string, string> {
  const found = new Map<string, string>();
  for (const declaration of rule.split(";")) {
    const colon = declaration.indexOf(":");
    if (colon < 0) continue;
    found.set(declaration.slice(0, colon).trim().toLowerCase(), declaration.slice(colon + 1).trim().toLowerCase());
  }
  return found;
}

/** The layout of the document's first page rule; null when it has none, or no margin the host can take. */
export function printLayoutOf(html: string): PrintLayout | null {
  const body = /@page\s*\{([^}]*)\}/i.exec(html)?.[1];
  if (body === undefined) return null;
  const values = declarations(body);
  const margins = marginsOf(values.get("margin") ?? "");
  if (margins === null) return null;
  const size = (values.get("size") ?? "").split(/\s+/);
  return {
    paper: PAPERS.find((paper) => size.includes(paper)) ?? null,
    landscape: size.includes("landscape"),
    margins,
  };
}
