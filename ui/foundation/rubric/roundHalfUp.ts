// The one rounding rule of every grade calculation: to the nearest whole
// number, halves towards +infinity. Binary floating point turns decimal inputs
// into values a hair below the half (45 × 0.7 is 31.499999999999996, 23 / 40 ×
// 100 is 57.49999999999999), so the value is first brought back to the 15
// significant digits a double holds exactly; only then is the half decided.

const SIGNIFICANT_DIGITS = 15;

/** Rounds half up (89.5 → 90, −12.5 → −12); values that are not finite pass unchanged. */
export function roundHalfUp(value: number): number {
  if (!Number.isFinite(value)) return value;
  const decimal = Number(value.toPrecision(SIGNIFICANT_DIGITS));
  return Math.floor(decimal + 0.5);
}
