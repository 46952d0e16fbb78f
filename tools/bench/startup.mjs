// Start-up benchmark: the time from process start to the page's content
// painted in the window, as the X server shows it (tools/bench/paint_watch.py),
// and the memory of the whole process tree 3 s later, for ScoreHarbour, for a
// bare WebKitGTK window showing the same first screen as plain HTML (the
// floor for this page on this engine) and for the bare window showing one
// line (the engine's own share), interleaved in one run.
//   node tools/bench/startup.mjs [rounds] [plain|managed|composited]
// The desktop: plain X (the default), with a window manager, or with a window
// manager and a compositing manager, as most desktops run.
// SCOREHARBOUR_APP / SCOREHARBOUR_BARE choose the binaries (default: the
// release build). The first screen is taken from the test build once
// (tools/bench/first_screen.mjs) and kept in out/bench.
import { spawn } from 'node:child_process';
import { loadavg } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { access } from 'node:fs/promises';
import { skipStartScreens, startCompositor, startDesktop, startWindowManager } from '../../tests/e2e/harness.mjs';
import { FIRST_SCREEN_FILE, captureFirstScreen } from './first_screen.mjs';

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

function watch([binary, ...args], skip, env) {
  return new Promise((resolve, reject) => {
    const child = spawn('/usr/bin/python3', [watcher, String(skip), binary, ...args], { env, stdio: ['ignore', 'pipe', 'inherit'] });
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

const firstScreen = await access(FIRST_SCREEN_FILE).then(() => FIRST_SCREEN_FILE, () => captureFirstScreen());

const SIDES = {
  ours: { name: 'ScoreHarbour', command: [app], skip: MENU_BAR_ROWS },
  floor: { name: 'bare window, the first screen as static HTML', command: [bare, firstScreen], skip: 0 },
  bare: { name: 'bare window, one line', command: [bare], skip: 0 },
};
const ORDERS = [['ours', 'floor', 'bare'], ['floor', 'bare', 'ours'], ['bare', 'ours', 'floor']];

const desktop = await startDesktop();
const helpers = [];
try {
  if (kind !== 'plain') helpers.push(await startWindowManager(desktop));
  if (kind === 'composited') helpers.push(await startCompositor(desktop));
  await skipStartScreens(desktop);
  const sides = { ours: [], floor: [], bare: [] };
  // One start of each first, unmeasured: the disk caches and the fonts.
  for (const side of Object.values(SIDES)) await watch(side.command, side.skip, desktop.env);
  const load = [loadavg()[0]];
  for (let i = 0; i < rounds; i += 1) {
    // Turning which side goes first keeps a drift in the load fair to all.
    for (const side of ORDERS[i % ORDERS.length]) sides[side].push(await watch(SIDES[side].command, SIDES[side].skip, desktop.env));
    load.push(loadavg()[0]);
  }
  const painted = (side) => sides[side].map((report) => report.painted);
  const mapped = (side) => sides[side].map((report) => report.mapped);
  const pss = (side) => sides[side].map((report) => total(report.memory, 'pss'));
  const anon = (side) => sides[side].map((report) => total(report.memory, 'anon'));
  for (const [side, { name }] of Object.entries(SIDES)) {
    console.log(
      `${name}: page painted median ${median(painted(side)).toFixed(0)} ms (${range(painted(side))}), ` +
        `window mapped ${median(mapped(side)).toFixed(0)} ms (${range(mapped(side))}); ` +
        `PSS ${median(pss(side)).toFixed(1)} MB (${range(pss(side))}), anonymous ${median(anon(side)).toFixed(1)} MB; ` +
        `by process (last round, MB): ${parts(sides[side].at(-1).memory)}`,
    );
  }
  for (const [against, label, aim] of [['floor', 'the static first screen', ' (aim ≤ 1.1)'], ['bare', 'the one-line window', '']]) {
    const ratios = sides.ours.map((report, i) => report.painted / sides[against][i].painted);
    console.log(`painted against ${label}: ${(median(painted('ours')) / median(painted(against))).toFixed(2)}${aim} (per round ${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)}); ` +
      `PSS ${(median(pss('ours')) / median(pss(against))).toFixed(2)}, anonymous ${(median(anon('ours')) / median(anon(against))).toFixed(2)}${against === 'floor' ? ' (aim ≤ 1.35)' : ''}`);
  }
  console.log(`the static first screen against the one-line window: painted ${(median(painted('floor')) / median(painted('bare'))).toFixed(2)}`);
  console.log(`desktop: ${kind}`);
  console.log(`load average (1 min) during the run: ${range(load.map((v) => v * 100)).replace(/\d+/g, (v) => (Number(v) / 100).toFixed(2))}`);
} finally {
  for (const helper of helpers) helper.stop();
  await desktop.stop();
}
