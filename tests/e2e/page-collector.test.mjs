// The web process's page collector, which gives the page's memory back in the
// grader's pauses: the application these tests start has it loaded and it
// collects after a pause; a copy of the program without it, with a module that
// does not load, or on an engine that lacks the parts it calls says so once on
// standard error, naming what is missing, and its page works on.
import assert from 'node:assert/strict';
import { copyFile, mkdir, mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { appBinary, collectorFaults, launchShown, skipStartScreens, startDesktop, WAIT_MS } from './harness.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const MODULE_FOLDER = 'webkit-extensions';
const MODULE_FILE = 'libscoreharbour_web_process.so';

// Every read is a command, and commands count as work: reads 2 s apart leave the page
// the pause after each. Reads until `done` holds of the window's state, which it answers.
async function readInPauses(app, done) {
  for (const deadline = Date.now() + WAIT_MS; ;) {
    const state = await app.page.call('test_window_state');
    if (done(state) || Date.now() > deadline) return state;
    await pause(2000);
  }
}

describe('the page collector', () => {
  let desktop;
  let copies;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    copies = await mkdtemp(path.join(tmpdir(), 'scoreharbour-copy-'));
  });

  after(async () => {
    await desktop?.stop();
    if (copies) await rm(copies, { recursive: true, force: true });
  });

  // A copy of the program in a folder of its own, with `module` as its collector's file (none when null).
  async function copyOfProgram(name, module) {
    const folder = path.join(copies, name);
    await mkdir(folder);
    const program = path.join(folder, 'scoreharbour');
    await copyFile(appBinary, program);
    if (module !== null) {
      await mkdir(path.join(folder, MODULE_FOLDER));
      await writeFile(path.join(folder, MODULE_FOLDER, MODULE_FILE), module);
    }
    return { program, module: path.join(folder, MODULE_FOLDER, MODULE_FILE) };
  }

  // Starts `options`' program, lets it answer or miss collections over a pause and quits it:
  // its last window state and the collector lines it printed.
  async function runInPauses(options, done) {
    const app = await launchShown(desktop, options);
    try {
      const state = await readInPauses(app, done);
      // A pause more, for a second line that must not come.
      await pause(4000);
      return { state: (await app.page.call('test_window_state')).pageCollector, collections: state.pageCollections, said: collectorFaults(app.output()) };
    } finally {
      await app.quit();
    }
  }

  test('is loaded from beside the program and answers a collection after a pause, with every engine part found', async () => {
    const { state, collections, said } = await runInPauses({}, (now) => now.pageCollections > 0);
    assert.ok(collections > 0, 'the web process answered no collection');
    assert.equal(state.module, path.join(path.dirname(appBinary), MODULE_FOLDER, MODULE_FILE));
    assert.ok((await stat(state.module)).isFile());
    assert.deepEqual(state.missing, []);
    assert.equal(state.report, '');
    assert.deepEqual(said, []);
  });

  test('starts the web process with the script engine optimising later, and keeps a value already set', async () => {
    const names = ['JSC_thresholdForOptimizeAfterWarmUp', 'JSC_thresholdForOptimizeAfterLongWarmUp', 'JSC_thresholdForOptimizeSoon'];
    for (const [env, expected] of [
      [{}, ['20000', '20000', '20000']],
      [{ JSC_thresholdForOptimizeSoon: '1000' }, ['20000', '20000', '1000']],
    ]) {
      const app = await launchShown(desktop, { env });
      try {
        const web = (await app.processes()).filter(({ name }) => name.startsWith('WebKitWebProces'));
        assert.ok(web.length > 0, 'no web process');
        for (const { pid } of web) {
          const environment = new Map((await readFile(`/proc/${pid}/environ`, 'utf8')).split('\0').map((entry) => [entry.slice(0, entry.indexOf('=')), entry.slice(entry.indexOf('=') + 1)]));
          assert.deepEqual(names.map((name) => environment.get(name)), expected, JSON.stringify(env));
        }
      } finally {
        await app.quit();
      }
    }
  });

  test('missing beside a copy of the program is named once, and the page works on', async () => {
    const copy = await copyOfProgram('without', null);
    const { state, collections, said } = await runInPauses({ binary: copy.program, withoutCollector: true }, () => true);
    assert.equal(said.length, 1, said.join('\n'));
    assert.match(said[0], /page collector is missing: no file (.*)/);
    assert.ok(said[0].includes(`no file ${copy.module};`), said[0]);
    assert.equal(state.report, said[0]);
    assert.equal(collections, 0);
  });

  test('a module that does not load is named once the first collection goes unanswered', async () => {
    const copy = await copyOfProgram('broken', 'not a shared object');
    const { state, collections, said } = await runInPauses({ binary: copy.program, withoutCollector: true }, (now) => now.pageCollector.report !== '');
    assert.equal(said.length, 1, said.join('\n'));
    assert.ok(said[0].includes(`did not load the page collector ${copy.module} (`), said[0]);
    assert.equal(state.report, said[0]);
    assert.equal(collections, 0);
  });

  test('on an engine without the parts it calls still collects, and names the parts once', async () => {
    const parts = ['JSSynchronousGarbageCollectForDebugging', '_ZN3WTF21MemoryPressureHandler13releaseMemoryENS_8CriticalENS_11SynchronousE'];
    const { state, collections, said } = await runInPauses(
      { env: { SCOREHARBOUR_TEST_ENGINE_WITHOUT: parts.join(':') }, withoutCollector: true },
      (now) => now.pageCollections > 0,
    );
    assert.ok(collections > 0, 'the web process answered no collection');
    assert.deepEqual(state.missing, parts);
    assert.equal(said.length, 1, said.join('\n'));
    assert.ok(said[0].includes(`runs without ${parts.join(', ')}, not found in the web engine`), said[0]);
  });
});
