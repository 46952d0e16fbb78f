// Start-up benchmark: the median time from process start to the window shown
// with its page painted, for ScoreHarbour (a test build, which reports the
// moment) and for a bare WebKitGTK window loading a one-line page, in one run.
//   node tools/bench/startup.mjs [runs]
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDesktop } from '../../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const runs = Number(process.argv[2] ?? 7);
const app = process.env.SCOREHARBOUR_APP ?? path.join(root, 'out/test/scoreharbour');
const bare = process.env.SCOREHARBOUR_BARE ?? path.join(root, 'out/test/bench_bare_webview');

function timeToShown(binary, env) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const child = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`${binary} never reported its window`));
    }, 30000);
    child.stdout.on('data', (chunk) => {
      text += chunk.toString();
      if (!text.includes('window shown')) return;
      const elapsed = performance.now() - started;
      clearTimeout(timer);
      child.on('exit', () => resolve(elapsed));
      child.kill('SIGTERM');
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const desktop = await startDesktop();
try {
  const ours = [];
  const baseline = [];
  await timeToShown(app, desktop.env); // warm the caches of both once
  await timeToShown(bare, desktop.env);
  for (let i = 0; i < runs; i += 1) {
    ours.push(await timeToShown(app, desktop.env));
    baseline.push(await timeToShown(bare, desktop.env));
  }
  const a = median(ours);
  const b = median(baseline);
  console.log(`ScoreHarbour: median ${a.toFixed(0)} ms to the window shown (${ours.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`bare WebKitGTK window: median ${b.toFixed(0)} ms (${baseline.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`ratio: ${(a / b).toFixed(2)}`);
} finally {
  await desktop.stop();
}
