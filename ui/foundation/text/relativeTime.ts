// How the pages word the age of a file or an edit. Pure.

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** "just now", "<n> min ago", "<n> h ago", "yesterday" or a short date. */
export function relativeTime(time: number | Date | null | undefined, now: number | Date = Date.now()): string {
  if (time === null || time === undefined) return "";
  const then = new Date(time);
  const present = new Date(now);
  if (Number.isNaN(then.getTime())) return "";
  const elapsed = present.getTime() - then.getTime();
  // Under a whole minute is "just now", so half a minute never rounds up to "1 min ago".
  if (elapsed < 60_000) return "just now";
  const minutes = Math.round(elapsed / 60_000);
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24 && then.getDate() === present.getDate()) return `${hours} h ago`;
  const yesterday = new Date(present.getTime());
  yesterday.setDate(yesterday.getDate() - 1);
  if (sameDay(then, yesterday)) return "yesterday";
  const options: Intl.DateTimeFormatOptions = { month: "short", day: "numeric" };
  if (then.getFullYear() !== present.getFullYear()) options.year = "numeric";
  return then.toLocaleDateString("en-US", options);
}
