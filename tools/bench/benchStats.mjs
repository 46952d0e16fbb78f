// What the in-application benchmarks share: the figures they print and the
// page-side helper that ends a measurement where the user sees it.
import { availableParallelism, loadavg } from 'node:os';

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export const range = (values) => `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;

/** "median M ms (range A–B, n N)". */
export const summary = (values) => `median ${median(values).toFixed(1)} ms (${range(values)}, n ${values.length})`;

/** One line comparing the large case with the small one, with the aim. */
export function ratioLine(label, small, large, aim) {
  const ratio = median(large) / median(small);
  return `${label}: small ${summary(small)}; large ${summary(large)}; ratio ${ratio.toFixed(2)}${aim === undefined ? '' : ` (aim ≤ ${aim}×)`}`;
}

/** Samples the 1-minute load average; `line()` prints its range over the run. */
export function loadWatch() {
  const seen = [loadavg()[0]];
  return {
    sample: () => seen.push(loadavg()[0]),
    line: () => `load average (1 min) during the run: ${Math.min(...seen).toFixed(2)}–${Math.max(...seen).toFixed(2)} (${availableParallelism()} cores available to this run)`,
  };
}

// Page side: `window.__benchPainted(started)` answers a promise of the
// milliseconds from `started` (a performance.now() time or an event's
// timeStamp) to the frame after the one that holds the change: the second
// animation frame runs once the first has been painted.
export const PAINTED_HELPER = `window.__benchPainted = (started) => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started))));`;
