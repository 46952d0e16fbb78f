// Assignment codes (a letter and a number, such as A3) at the start of a
// text, and the title key that compares names without their code. A leaf that
// the assignment side and the rubric library both read.

const LEADING_CODE = /^\s*([A-Za-z])\s*(\d+)(?=$|[^\p{L}\p{N}])\s*[:\-\u2013\u2014\u00b7.]?\s*/u;

/** The code at the start of the text, such as "A3" for "a03: Essay"; empty when there is none. */
export function codeOfText(text: string | null | undefined): string {
  if (typeof text !== "string") return "";
  const match = LEADING_CODE.exec(text);
  if (match === null) return "";
  const [, letter = "", digits = ""] = match;
  return `${letter.toUpperCase()}${String(Number.parseInt(digits, 10))}`;
}

/** The text without its leading code, lower-cased, letters a to z and digits only. */
export function titleKey(text: string | null | undefined): string {
  if (typeof text !== "string") return "";
  return text.replace(LEADING_CODE, "").toLowerCase().replace(/[^a-z0-9]/g, "");
}

/** The code of an assignment's letter and number, when both are there (a number 0 counts as missing). */
export function codeOfInfo(info: { letter?: unknown; number?: unknown } | null | undefined): string {
  const letter = typeof info?.letter === "string" ? info.letter.trim().toUpperCase() : "";
  const number = typeof info?.number === "number" && Number.isFinite(info.number) ? Math.trunc(info.number) : 0;
  return letter !== "" && number !== 0 ? `${letter}${number}` : "";
}
