/**
 * Keeps Tab inside a modal `container`: from its last element matching
 * `focusable` Tab goes to its first, and Shift+Tab from the first to the last.
 */
export function wrapTabInside(event: { key: string; shiftKey: boolean; preventDefault(): void }, container: HTMLElement | null, focusable: string): void {
  if (event.key !== "Tab" || container === null) return;
  const items = Array.from(container.querySelectorAll<HTMLElement>(focusable));
  const first = items[0];
  const last = items.at(-1);
  if (first === undefined || last === undefined) return;
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}
