// Level colours come from files anyone may write; only plain colour values
// reach a style, anything else shows the fallback grey.

import { FALLBACK_LEVEL_COLOR } from "./model/rubricModel";

const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;
const NAMED = new Set([
  "black", "white", "gray", "grey", "silver", "red", "maroon", "orange", "gold", "yellow", "olive", "lime", "green",
  "teal", "aqua", "cyan", "blue", "navy", "purple", "fuchsia", "magenta", "pink", "brown", "indigo", "violet",
]);

/** The colour when it is a hexadecimal colour or a plain colour name, else the fallback. */
export function plainColorOr(color: unknown, fallback: string): string {
  if (typeof color !== "string") return fallback;
  const value = color.trim();
  return HEX.test(value) || NAMED.has(value.toLowerCase()) ? value : fallback;
}

export function isHexColor(color: string): boolean {
  return HEX.test(color);
}

export function safeLevelColor(color: unknown): string {
  return plainColorOr(color, FALLBACK_LEVEL_COLOR);
}
