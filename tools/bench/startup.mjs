// Start-up benchmark: the time from process start to the page's content
// painted in the window, as the X server shows it (tools/bench/paint_watch.py),
// and the memory of the whole process tree 3 s later, for ScoreHarbour and for
// a bare WebKitGTK window loading a one-line page, interleaved in one run.
//   node tools/bench/startup.mjs [rounds] [plain|managed|composited]
// The desktop: plain X (the default), with a window manager, or with a window
// manager and a compositing manager, as most desktops run.
// SCOREHARBOUR_APP / SCOREHARBOUR_BARE choose the binaries (default: the
// release build).
import { spawn } from 'node:child_process';
import { loadavg } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { skipStartScreens, startCompositor, startDesktop, startWindowManager } from '../../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const rounds = Number(process.argv[2] ?? 15);
const kind = process.argv[3] ?? 'plain';
if (!['plain', 'managed', 'composited'].includes(kind)) throw new Error(`unknown desktop "${kind}"`);
const app = process.env.SCOREHARBOUR_APP ?? path.join(root, 'out/release/scoreharbour');
const bare = process.env.SCOREHARBOUR_BARE ?? path.join(root, 'out/release/bench_bare_webview');
const watcher = path.join(root, 'tools/bench/paint_watch.py');
// The rows of the menu bar above the page (GTK's default theme under Xvfb);
// the bare window has none.
const MENU_BAR_ROWS = 40;

function watch(binary, skip, env) {
  return new Promise((resolve, reject) => {
    const child = spawn('/usr/bin/python3', [watcher, String(skip), binary], { env, stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk.toString();
    });
    child.on('exit', () => {
      const report = JSON.parse(text || '{}');
      if (report.painted === undefined) reject(new Error(`${binary} never painted its page`));
      else resolve(report);
    });
  });
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => {
  const s = sorted(values);
  const middle = Math.floor(s.length / 2);
  return s.length % 2 ? s[middle] : (s[middle - 1] + s[middle]) / 2;
};
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const total = (memory, field) => Object.values(memory).reduce((sum, entry) => sum + entry[field], 0) / 1024;
const parts = (memory) =>
  Object.entries(memory)
    .map(([name, entry]) => `${name} ${(entry.pss / 1024).toFixed(0)}`)
    .join(', ');

const desktop = await startDesktop();
const helpers = [];
try {
  if (kind !== 'plain') helpers.push(await startWindowManager(desktop));
  if (kind === 'composited') helpers.push(await startCompositor(desktop));
  await skipStartScreens(desktop);
  const sides = { ours: [], bare: [] };
  // One start of each first, unmeasured: the disk caches and the fonts.
  await watch(app, MENU_BAR_ROWS, desktop.env);
  await watch(bare, 0, desktop.env);
  const load = [loadavg()[0]];
  for (let i = 0; i < rounds; i += 1) {
    // Alternating which side goes first keeps a drift in the load fair to both.
    const order = i % 2 ? ['bare', 'ours'] : ['ours', 'bare'];
    for (const side of order) {
      sides[side].push(await watch(side === 'ours' ? app : bare, side === 'ours' ? MENU_BAR_ROWS : 0, desktop.env));
    }
    load.push(loadavg()[0]);
  }
  const painted = (side) => sides[side].map((report) => report.painted);
  const mapped = (side) => sides[side].map((report) => report.mapped);
  const pss = (side) => sides[side].map((report) => total(report.memory, 'pss'));
  const anon = (side) => sides[side].map((report) => total(report.memory, 'anon'));
  const ratios = sides.ours.map((report, i) => report.painted / sides.bare[i].painted);
  for (const [side, name] of [
    ['ours', 'ScoreHarbour'],
    ['bare', 'bare WebKitGTK window'],
  ]) {
    console.log(
      `${name}: page painted median ${median(painted(side)).toFixed(0)} ms (${range(painted(side))}), ` +
        `window mapped ${median(mapped(side)).toFixed(0)} ms (${range(mapped(side))}); ` +
        `PSS ${median(pss(side)).toFixed(1)} MB (${range(pss(side))}), anonymous ${median(anon(side)).toFixed(1)} MB; ` +
        `by process (last round, MB): ${parts(sides[side].at(-1).memory)}`,
    );
  }
  console.log(`painted ratio: ${(median(painted('ours')) / median(painted('bare'))).toFixed(2)} (per round ${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)})`);
  console.log(`PSS ratio: ${(median(pss('ours')) / median(pss('bare'))).toFixed(2)}; anonymous ratio: ${(median(anon('ours')) / median(anon('bare'))).toFixed(2)}`);
  console.log(`desktop: ${kind}`);
  console.log(`load average (1 min) during the run: ${range(load.map((v) => v * 100)).replace(/\d+/g, (v) => (Number(v) / 100).toFixed(2))}`);
} finally {
  for (const helper of helpers) helper.stop();
  await desktop.stop();
}
