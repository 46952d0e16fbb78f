// A rubric keeps its numbers as written, the empty text being a field cleared
// while it is retyped; what is shown or counted takes the number or nothing.

/** The number of a field kept as written; null for the empty text or no field. */
export function numberOrNothing(value: number | "" | undefined): number | null {
  return value === "" || value === undefined ? null : value;
}
