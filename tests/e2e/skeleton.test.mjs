import assert from 'node:assert/strict';
import { readdir, readFile, readlink, realpath, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { appBinary, eventually, launchApp, startAgain, startDesktop } from './harness.mjs';

describe('the application skeleton', () => {
  let desktop;
  let app;
  let documentPath;

  before(async () => {
    desktop = await startDesktop();
    documentPath = path.join(desktop.home.documents, 'Week 1.scoreharbour');
    const session = { version: '2.0', sessionExport: true };
    await writeFile(documentPath, JSON.stringify({ format: 'ScoreHarbour', formatVersion: 1, savedAt: '2026-12-01T10:00:00.000Z', session }, null, 2));
    app = await launchApp(desktop, { args: [documentPath] });
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('boots the page and shows its window', async () => {
    await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
    const title = await app.page.windowCall('title');
    assert.equal(title.ok, true);
    assert.match(title.value, /ScoreHarbour$/);
  });

  test('answers commands, and refuses unknown ones and bad arguments with their texts', async () => {
    assert.deepEqual(await app.page.invoke('no_such_command'), {
      ok: false,
      error: 'Command no_such_command not found',
    });
    assert.deepEqual(await app.page.invoke('zoom_step', {}), {
      ok: false,
      error: 'invalid args `direction` for command `zoom_step`: command zoom_step missing required key direction',
    });
  });

  test('hands the launch document to the page once, which opens it', async () => {
    await eventually(async () => {
      const title = await app.page.windowCall('title');
      return title.ok && title.value.includes('Week 1');
    }, { what: 'the launch document to be opened' });
    assert.deepEqual(await app.page.invoke('take_launch_file'), { ok: true, value: null });
  });

  test('carries raw bodies, headers and byte answers intact', async () => {
    const bytes = Array.from({ length: 256 }, (_, i) => i).concat([0, 13, 10, 255]);
    assert.deepEqual(await app.page.invokeRaw('test_echo_bytes', bytes, {}), { ok: true, value: bytes });
    const fromBlob = await app.page.asyncScript(`
      const done = arguments[0];
      window.__SCOREHARBOUR__.invokeRaw('test_echo_bytes', new Blob([new Uint8Array([7, 0, 255])]), {})
        .then((answer) => done(Array.from(new Uint8Array(answer))), (error) => done(String(error)));`);
    assert.deepEqual(fromBlob, [7, 0, 255]);
    const headers = await app.page.invokeRaw('test_echo_headers', [1], { 'x-filename': 'Lab 3: résumé & notes.pdf' });
    assert.equal(headers.ok, true);
    assert.equal(decodeURIComponent(headers.value['x-filename']), 'Lab 3: résumé & notes.pdf');
    assert.deepEqual(await app.page.invoke('test_echo_bytes', { contents: 'x' }), {
      ok: false,
      error: 'Expected file contents',
    });
  });

  test('refuses window operations the page was not granted', async () => {
    const refused = await app.page.windowCall('hide');
    assert.equal(refused.ok, false);
    assert.match(refused.error, /window:hide not allowed/);
    assert.equal(await app.page.isWindowVisible(), true);
    assert.equal((await app.page.windowCall('set_title', { title: 'Probe - ScoreHarbour' })).ok, true);
    assert.deepEqual(await app.page.windowCall('title'), { ok: true, value: 'Probe - ScoreHarbour' });
  });

  test('blocks inline script but runs module workers', async () => {
    const inline = await app.page.asyncScript(`
      const done = arguments[0];
      window.__inlineRan = false;
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true';
      document.head.appendChild(script);
      setTimeout(() => done(window.__inlineRan), 200);`);
    assert.equal(inline, false);
    const worker = await app.page.asyncScript(`
      const done = arguments[0];
      const url = URL.createObjectURL(new Blob(['postMessage(21 * 2)'], { type: 'text/javascript' }));
      const worker = new Worker(url, { type: 'module' });
      worker.onmessage = (event) => done(event.data);
      worker.onerror = () => done('failed');`);
    assert.equal(worker, 42);
  });

  test('a second start hands over its document and ends with 0', async () => {
    await app.page.recordEvents('open-file');
    const second = path.join(desktop.home.documents, 'second.json');
    await writeFile(second, '{}');
    const outcome = await startAgain(desktop, ['second.json', '--ignored'], { cwd: desktop.home.documents });
    assert.equal(outcome.code, 0, outcome.output);
    const events = await eventually(async () => {
      const received = await app.page.events('open-file');
      return received.length ? received : null;
    }, { what: 'open-file' });
    assert.deepEqual(events, [second]);
    assert.deepEqual(await app.page.invoke('take_launch_file'), { ok: true, value: null });
  });

  test('a second start whose own name is no text hands over its document all the same', async () => {
    const third = path.join(desktop.home.documents, 'third.json');
    await writeFile(third, '{}');
    // The program's name is the byte 0xFF: the document stays the first argument after it.
    const outcome = await startAgain(desktop, ['third.json'], { cwd: desktop.home.documents, name: "$'\\xff'" });
    assert.equal(outcome.code, 0, outcome.output);
    await eventually(async () => (await app.page.events('open-file')).includes(third), { what: 'open-file' });
  });

  test('a second start ends with 0 within ten seconds when the running instance does not answer', async () => {
    const pid = await appProcess(desktop);
    process.kill(pid, 'SIGSTOP');
    const started = Date.now();
    let outcome;
    try {
      outcome = await startAgain(desktop, ['second.json'], { cwd: desktop.home.documents });
    } finally {
      process.kill(pid, 'SIGCONT');
    }
    assert.equal(outcome.code, 0, outcome.output);
    assert.ok(Date.now() - started < 15000, `ended after ${Date.now() - started} ms`);
    assert.equal(await app.page.isWindowVisible(), true);
  });
});

// The application's own process in this desktop (not its web processes).
async function appProcess(desktop) {
  // The kernel names the executable by its resolved path; the test's may hold ".." or links.
  const binary = await realpath(appBinary);
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const exe = await readlink(`/proc/${entry}/exe`).catch(() => '');
    if (exe !== binary) continue;
    const environment = await readFile(`/proc/${entry}/environ`, 'utf8').catch(() => '');
    if (environment.split('\0').includes(`DISPLAY=${desktop.env.DISPLAY}`)) return Number(entry);
  }
  throw new Error('the application is not running');
}

describe('the window and its page', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop();
    app = await launchApp(desktop);
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('never navigates away from the application', async () => {
    await app.page.script('window.__stayed = true; window.location.href = "https://example.org/";');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await app.page.script('return window.__stayed === true && location.protocol'), 'scoreharbour:');
  });

  test('a close request goes to the page, which decides when the window goes', async () => {
    await app.page.asyncScript(`
      const done = arguments[0];
      window.__closeAsked = 0;
      window.__SCOREHARBOUR__.window.onCloseRequested(() => { window.__closeAsked += 1; }).then(() => done());`);
    assert.deepEqual(await app.page.invoke('test_request_close'), { ok: true, value: null });
    await eventually(() => app.page.script('return window.__closeAsked === 1'), { what: 'the close request' });
    assert.equal(await app.page.isWindowVisible(), true);
    // Destroyed after the script's answer is on its way back.
    await app.page.script('setTimeout(() => window.__SCOREHARBOUR__.window.destroy(), 200)');
    await eventually(async () => {
      try {
        await app.page.script('return 1');
        return false;
      } catch {
        return true; // the window and its session are gone
      }
    }, { what: 'the window to close' });
  });
});
