// Text areas as tall as their text.

const lineBreaks = (text: string): number => text.split("\n").length - 1;

/** A text with more letters and as many line breaks needs as much height or more; any other may need less. */
export const mayNeedLess = (before: string, after: string): boolean => after.length < before.length || lineBreaks(after) < lineBreaks(before);

/**
 * Sets the area's height to its text. Only `shrink` lets it fall first to
 * fit a shorter text: that lays out what holds it twice, which in a large
 * table every typed character paid for.
 */
export function fitToText(area: HTMLTextAreaElement, shrink = true): void {
  if (shrink) area.style.height = "auto";
  const wanted = area.scrollHeight + 2;
  const current = Number.parseFloat(area.style.height);
  if (shrink || !(wanted <= current)) area.style.height = `${wanted}px`;
}
