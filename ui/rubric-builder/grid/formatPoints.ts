/** Points as shown: a whole number plainly, another number with one decimal, "0" for anything else. */
export function formatPoints(value: unknown): string {
  if (typeof value !== "number" || !Number.isFinite(value)) return "0";
  return Number.isInteger(value) ? String(value) : value.toFixed(1);
}
