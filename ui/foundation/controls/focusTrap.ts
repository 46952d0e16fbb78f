// Which elements of a dialog the Tab key stops at, and the step from one to
// the next, wrapping at both ends.

const CANDIDATES = 'a[href], button, input, select, textarea, summary, [tabindex], [contenteditable]:not([contenteditable="false"])';

function shown(element: HTMLElement, container: HTMLElement): boolean {
  if (typeof element.checkVisibility === "function" && !element.checkVisibility()) return false;
  for (let node: HTMLElement | null = element; node !== null && node !== container.parentElement; node = node.parentElement) {
    if (node.hidden || node.inert || node.classList.contains("hidden") || getComputedStyle(node).display === "none") return false;
  }
  return true;
}

function reachable(element: HTMLElement): boolean {
  if (element.matches(":disabled") || (element instanceof HTMLInputElement && element.type === "hidden")) return false;
  const tabindex = element.getAttribute("tabindex");
  return tabindex === null || Number(tabindex) >= 0 || Number.isNaN(Number(tabindex));
}

/**
 * The elements of `container` that Tab stops at, in document order. Of a
 * named group of radio buttons only the checked one counts (the first when
 * none is), as the browser has it.
 */
export function focusableIn(container: HTMLElement): HTMLElement[] {
  const radioGroups = new Set<string>();
  const radioStop = (radio: HTMLInputElement): boolean => {
    if (radio.name === "") return true;
    if (radioGroups.has(radio.name)) return false;
    const group = [...container.querySelectorAll<HTMLInputElement>('input[type="radio"]')].filter((candidate) => candidate.name === radio.name);
    const stop = group.find((candidate) => candidate.checked) ?? group[0];
    if (stop !== radio) return false;
    radioGroups.add(radio.name);
    return true;
  };
  return [...container.querySelectorAll<HTMLElement>(CANDIDATES)].filter(
    (element) => reachable(element) && shown(element, container) && (!(element instanceof HTMLInputElement) || element.type !== "radio" || radioStop(element)),
  );
}

/**
 * Where Tab (or Shift+Tab, `backwards`) moves from `current` among `items`:
 * the next one, from the last back to the first and from the first to the
 * last; from outside them to the first, or the last going backwards.
 */
export function nextTabStop(items: readonly HTMLElement[], current: Element | null, backwards: boolean): HTMLElement | undefined {
  if (items.length === 0) return undefined;
  const at = current instanceof HTMLElement ? items.indexOf(current) : -1;
  if (at < 0) return backwards ? items.at(-1) : items[0];
  return items[(at + (backwards ? -1 : 1) + items.length) % items.length];
}
