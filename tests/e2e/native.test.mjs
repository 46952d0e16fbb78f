// The host's native facilities in the real application: the window menu and
// its accelerators, zoom, message and confirmation boxes, file choosers,
// links and the desktop files. Window state has a file of its own.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, stat, writeFile, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import {
  eventually,
  findWindows,
  launchApp,
  pressKeys,
  runX,
  skipStartScreens,
  startDesktop,
  startWindowManager,
  stopBusServices,
  WAIT_MS,
  windowTitled,
} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findEntry(entries, id) {
  for (const entry of entries) {
    if (entry.id === id || (entry.edit && `edit:${entry.edit}` === id)) return entry;
    const below = entry.children && findEntry(entry.children, id);
    if (below) return below;
  }
  return undefined;
}

// Starts commands in the page without waiting; their answers land in window.__answers.
function startCalls(app, calls) {
  return app.page.script(
    `window.__answers = window.__answers || {};
     for (const [key, command, args] of arguments[0]) {
       window.__SCOREHARBOUR__.invoke(command, args).then(
         (value) => { window.__answers[key] = { ok: true, value }; },
         (error) => { window.__answers[key] = { ok: false, error: String(error) }; });
     }`,
    calls,
  );
}

// Each listener pushes into window.__recorded[event]: listen once, then empty it between steps.
const clearEvents = (app, event) => app.page.script('window.__recorded[arguments[0]] = []', event);

const answers = (app) => app.page.script('return window.__answers || {}');

async function answerOf(app, key) {
  return eventually(async () => (await answers(app))[key], { what: `the answer of ${key}` });
}

async function mainWindowId(desktop, app, title) {
  assert.equal((await app.page.windowCall('set_title', { title })).ok, true);
  return windowTitled(desktop, title);
}

describe('the window menu, zoom and scripted boxes', () => {
  let desktop;
  let manager;
  let app;
  let windowId;

  before(async () => {
    desktop = await startDesktop();
    // No tour or start prompt: an open dialog leaves the page behind it, and the fields added there, inert.
    await skipStartScreens(desktop);
    manager = await startWindowManager(desktop);
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
    windowId = await mainWindowId(desktop, app, 'Menu tests - ScoreHarbour');
    await app.page.recordEvents('menu');
    await app.page.recordEvents('zoom-changed');
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  test('the native menu is built from the menu table, with mnemonics and accelerators', async () => {
    const built = await app.page.call('test_menu_structure');
    assert.deepEqual(built, await app.page.call('test_menu_model'));
    assert.deepEqual(built.map((menu) => menu.label), ['_File', '_Edit', '_View', '_Help']);
    assert.deepEqual(findEntry(built, 'file.saveAs'), {
      id: 'file.saveAs',
      label: 'Save _As\u2026',
      enabled: true,
      accelerator: '<Control><Shift>s',
      bound: true,
    });
    // The editing items show their keys but leave them to the page.
    assert.deepEqual(findEntry(built, 'edit:copy'), {
      edit: 'copy',
      label: '_Copy',
      enabled: true,
      accelerator: '<Control>c',
      bound: false,
    });
    assert.equal(findEntry(built, 'view.tab.gradebook').accelerator, '<Control>9');
    assert.equal(findEntry(built, 'view.tab.calculators').accelerator, '');
    assert.equal(findEntry(built, 'view.zoomIn').accelerator, '<Control>equal');
    assert.deepEqual(findEntry(built, 'file.recent').children, [
      { id: 'file.recent.none', label: 'No recent files', enabled: false, accelerator: '', bound: false },
    ]);
  });

  test('set_recent_files refills Open Recent, never adding up, and its items reach the page', async () => {
    const paths = ['/home/ana/Week_1.scoreharbour', '/home/ana/Sessions/R&D.scoreharbour'];
    for (let i = 0; i < 2; i += 1) assert.equal(await app.page.call('set_recent_files', { paths }), null);
    const recent = findEntry(await app.page.call('test_menu_structure'), 'file.recent').children;
    assert.deepEqual(
      recent.map((entry) => (entry.separator ? '—' : `${entry.id}|${entry.label}`)),
      ['file.recent.0|_1 Week__1.scoreharbour', 'file.recent.1|_2 R&D.scoreharbour', '—',
        'file.recent.clear|_Clear Recent Files'],
    );
    await clearEvents(app, 'menu');
    await app.page.chooseMenuItem('file.recent.1');
    await app.page.chooseMenuItem('file.recent.clear');
    await eventually(async () => (await app.page.events('menu')).length === 2, { what: 'two menu events' });
    assert.deepEqual(await app.page.events('menu'), ['file.recent.1', 'file.recent.clear']);

    assert.equal(await app.page.call('set_recent_files', { paths: [] }), null);
    const emptied = findEntry(await app.page.call('test_menu_structure'), 'file.recent').children;
    assert.deepEqual(emptied.map((entry) => entry.id), ['file.recent.none']);
    assert.equal(await app.page.call('test_menu_activate', { id: 'file.recent.none' }), false); // disabled
  });

  test('items the host does not carry out reach the page as "menu"; About is the host\'s own', async () => {
    await clearEvents(app, 'menu');
    for (const id of ['file.save', 'view.tab.gradebook', 'help.tour', 'help.about', 'file.newProject']) {
      await app.page.chooseMenuItem(id);
    }
    await eventually(async () => (await app.page.events('menu')).length === 4, { what: 'the menu events' });
    await pause(200);
    assert.deepEqual(await app.page.events('menu'), ['file.save', 'view.tab.gradebook', 'help.tour', 'file.newProject']);
    const about = (await app.page.call('test_dialog_log')).find((entry) => entry.title === 'About ScoreHarbour');
    assert.equal(about.waits, false);
    assert.equal(about.kind, 'info');
    const documents = desktop.home.documents;
    assert.equal(
      about.message,
      'ScoreHarbour 0.1.0\n\nGrading and rubric-creation tools for educators.\n\n' +
        `Your work is saved in ${path.join(documents, 'ScoreHarbour')} on this computer.`,
    );
  });

  test('Open Data Folder makes the folder and tells the page nothing', async () => {
    await clearEvents(app, 'menu');
    await app.page.chooseMenuItem('file.dataFolder');
    const folder = path.join(desktop.home.documents, 'ScoreHarbour');
    await eventually(async () => (await stat(folder).catch(() => null))?.isDirectory(), { what: 'the data folder' });
    await pause(200);
    assert.deepEqual(await app.page.events('menu'), []);
  });

  test('accelerators reach the menu, while the editing keys stay with the page', async () => {
    await clearEvents(app, 'menu');
    await clearEvents(app, 'zoom-changed');
    await app.page.script(`
      window.__keys = [];
      document.addEventListener('keydown', (event) => {
        if (['Control', 'Shift', 'Alt'].includes(event.key)) return;
        if (event.ctrlKey || event.key.startsWith('F')) window.__keys.push((event.ctrlKey ? 'ctrl+' : '') + event.key);
      });`);
    await pressKeys(desktop, windowId, 'ctrl+s', 'ctrl+z', 'F1', 'ctrl+1', 'ctrl+shift+h', 'ctrl+c', 'ctrl+equal');
    await eventually(async () => (await app.page.events('menu')).length >= 4, { what: 'the accelerators' });
    await eventually(async () => (await app.page.events('zoom-changed')).length >= 1, { what: 'the zoom key' });
    await pause(200);
    assert.deepEqual(await app.page.events('menu'), ['file.save', 'help.guide', 'view.tab.assignment-library', 'view.tab.home']);
    assert.deepEqual(await app.page.script('return window.__keys'), ['ctrl+z', 'ctrl+c']);
    assert.deepEqual(await app.page.events('zoom-changed'), [1.1]);
    await app.page.call('zoom_step', { direction: 0 });
  });

  test('a pause after work in the page brings the web process full garbage collections, two at the most, and idling none', async () => {
    // Every read is a command, and commands count as work: reads 2 s apart leave the page its pause.
    const collections = async () => (await app.page.call('test_window_state')).pageCollections;
    const before = await collections();
    await pressKeys(desktop, windowId, 'Tab');
    let now = before;
    for (const deadline = Date.now() + WAIT_MS; now === before && Date.now() < deadline;) {
      await pause(2000);
      now = await collections();
    }
    assert.ok(now > before, 'the web process answered no collection');
    // The read above was the last work: at most its own pause's two collections follow.
    await pause(8000);
    assert.ok((await collections()) <= now + 2);
  });

  test('Ctrl + "+" and the keypad\'s +, − and 0 zoom as Ctrl+=, Ctrl+- and Ctrl+0 do', async () => {
    await clearEvents(app, 'zoom-changed');
    await pressKeys(desktop, windowId, 'ctrl+plus', 'ctrl+KP_Add', 'ctrl+KP_Subtract', 'ctrl+KP_0');
    await eventually(async () => (await app.page.events('zoom-changed')).length >= 4, { what: 'the zoom keys' });
    assert.deepEqual(await app.page.events('zoom-changed'), [1.1, 1.2, 1.1, 1.0]);
  });

  test('the editing items act on the focused text of the page', async () => {
    await app.page.script(`
      const field = document.createElement('textarea');
      field.id = 'edit-target';
      field.value = 'criterion one';
      document.body.appendChild(field);
      field.focus();`);
    const field = () => app.page.script(`const f = document.getElementById('edit-target');
      return { value: f.value, start: f.selectionStart, end: f.selectionEnd };`);
    await app.page.call('test_menu_activate', { id: 'edit:selectAll' });
    // The caret already sits at the end: Select All is done once the selection starts at 0.
    await eventually(async () => (await field()).start === 0, { what: 'Select All' });
    assert.deepEqual(await field(), { value: 'criterion one', start: 0, end: 13 });
    await app.page.call('test_menu_activate', { id: 'edit:cut' });
    await eventually(async () => (await field()).value === '', { what: 'Cut' });
    await app.page.call('test_menu_activate', { id: 'edit:paste' });
    await app.page.call('test_menu_activate', { id: 'edit:paste' });
    await eventually(async () => (await field()).value === 'criterion onecriterion one', { what: 'Paste' });
    await app.page.call('test_menu_activate', { id: 'edit:undo' });
    await eventually(async () => (await field()).value === 'criterion one', { what: 'Undo' });
    await app.page.script("document.getElementById('edit-target').remove()");
  });

  test('menu zoom and zoom_step share one factor, applied to the web view and reported', async () => {
    await app.page.call('zoom_step', { direction: 0 });
    await clearEvents(app, 'zoom-changed');
    for (let i = 0; i < 5; i += 1) await app.page.call('test_menu_activate', { id: 'view.zoomIn' });
    await eventually(async () => (await app.page.events('zoom-changed')).length === 5, { what: 'five zoom steps' });
    assert.deepEqual(await app.page.events('zoom-changed'), [1.1, 1.2, 1.3, 1.4, 1.5]);
    assert.equal(await app.page.call('zoom_step', { direction: -3 }), null);
    assert.equal((await app.page.call('test_window_state')).zoom, 1.4);
    for (let i = 0; i < 8; i += 1) await app.page.call('zoom_step', { direction: 7 });
    await eventually(async () => (await app.page.events('zoom-changed')).length === 14, { what: 'the steps up' });
    assert.deepEqual((await app.page.events('zoom-changed')).slice(-3), [2.0, 2.0, 2.0]);
    assert.equal((await app.page.call('test_window_state')).zoom, 2.0);
    await app.page.call('test_menu_activate', { id: 'view.zoomReset' });
    await eventually(async () => (await app.page.events('zoom-changed')).at(-1) === 1, { what: 'the reset' });
    assert.equal((await app.page.call('test_window_state')).zoom, 1.0);
  });

  test('boxes wait for their answers, each its own, while the page keeps working', async () => {
    const messages = ['Saved <b>%s</b>\nto Week 1', 'Delete "A1 - Essay"?', 'Close anyway?'];
    await startCalls(app, [
      ['plain', 'show_message', { message: messages[0], kind: 'Error' }],
      ['relabelled', 'confirm_dialog', { message: messages[1], kind: 'warning', okLabel: 'Delete' }],
      ['standard', 'confirm_dialog', { message: messages[2], kind: 'error', okLabel: null, cancelLabel: 'Keep' }],
    ]);
    // The page's own flows may have boxes open too: find ours by their texts.
    const ours = async () => {
      const log = await app.page.call('test_dialog_log');
      return log.map((entry, index) => ({ ...entry, index })).filter((entry) => messages.includes(entry.message));
    };
    const waiting = await eventually(async () => {
      const found = await ours();
      return found.length === 3 ? found : null;
    }, { what: 'three open boxes' });
    assert.ok(waiting.every((entry) => !('answer' in entry)));
    assert.deepEqual(await answers(app), {});
    assert.equal((await app.page.invoke('zoom_step', { direction: 0 })).ok, true); // not held up

    const byMessage = Object.fromEntries(waiting.map((entry) => [entry.message, entry]));
    const { index: plainIndex, ...plain } = byMessage[messages[0]];
    assert.deepEqual(plain, { type: 'message', title: 'ScoreHarbour', message: messages[0], kind: 'info' });
    assert.equal(byMessage[messages[1]].okLabel, 'Delete');
    assert.equal(byMessage[messages[1]].cancelLabel, 'Cancel');
    assert.equal(byMessage[messages[1]].kind, 'warning');
    assert.equal(byMessage[messages[2]].okLabel, null);
    assert.equal(byMessage[messages[2]].cancelLabel, null);

    // Answered out of order, each call gets the answer of its own box.
    const answer = (entry, given) => app.page.call('test_dialog_answer', { index: entry.index, answer: given });
    assert.equal(await answer(byMessage[messages[2]], true), true);
    assert.deepEqual(await answerOf(app, 'standard'), { ok: true, value: true });
    await pause(200);
    assert.equal((await answers(app)).relabelled, undefined);
    assert.equal(await answer(byMessage[messages[1]], false), true);
    assert.equal(await answer({ index: plainIndex }, null), true);
    assert.deepEqual(await answerOf(app, 'relabelled'), { ok: true, value: false });
    assert.deepEqual(await answerOf(app, 'plain'), { ok: true, value: null });
    assert.equal(await answer({ index: plainIndex }, null), false); // answered already
  });

  test('open_external takes only web and mail links', async () => {
    for (const url of ['ftp://example.org/file', 'file:///etc/passwd', 'javascript:alert(1)', 'example.org', '', 'mailto']) {
      assert.deepEqual(await app.page.invoke('open_external', { url }), { ok: false, error: `Not a web link: ${url}` });
    }
    // Accepted links go to the system's opener; this desktop has no mail program to take it.
    const accepted = await app.page.invoke('open_external', { url: 'MAILTO:' });
    assert.ok(accepted.ok || !accepted.error.startsWith('Not a web link'), accepted.error);
  });
});

describe('the real GTK boxes and choosers', () => {
  let desktop;
  let manager;
  let app;
  let mainId;

  before(async () => {
    desktop = await startDesktop();
    manager = await startWindowManager(desktop);
    app = await launchApp(desktop);
    await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
    mainId = await mainWindowId(desktop, app, 'Box tests - ScoreHarbour');
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  // Waits for a new visible window titled `title` besides those in `known`.
  async function newWindow(title, known = []) {
    return eventually(async () => (await findWindows(desktop, `^${title}$`)).find((id) => !known.includes(id)), {
      what: `a window "${title}"`,
    });
  }

  test('the window carries the application icon', async () => {
    const icon = await runX(desktop, 'xprop', ['-id', mainId, '_NET_WM_ICON']);
    assert.match(icon, /Icon \(32 x 32\)/);
  });

  test('a message box stands above the window, modal to it, while the page runs on, and Return dismisses it', async () => {
    await startCalls(app, [['message', 'show_message', { message: 'Exported 3 <i>reports</i>', kind: 'warning' }]]);
    const box = await newWindow('ScoreHarbour');
    const transient = await runX(desktop, 'xprop', ['-id', box, 'WM_TRANSIENT_FOR']);
    assert.equal(Number.parseInt(transient.split('#').at(-1), 16), Number(mainId));
    // The window manager keeps a modal box above its window: the window cannot be raised over it.
    const state = await runX(desktop, 'xprop', ['-id', box, '_NET_WM_STATE']);
    assert.match(state, /_NET_WM_STATE_MODAL/);
    assert.equal((await app.page.invoke('zoom_step', { direction: 0 })).ok, true);
    assert.deepEqual(await answers(app), {});
    await pressKeys(desktop, box, 'Return');
    assert.deepEqual(await answerOf(app, 'message'), { ok: true, value: null });
  });

  test('two confirmations open at once each get their own answer; Escape means false', async () => {
    await startCalls(app, [['first', 'confirm_dialog', { message: 'Delete A1?', kind: 'warning', okLabel: 'Delete' }]]);
    const first = await newWindow('ScoreHarbour');
    await startCalls(app, [['second', 'confirm_dialog', { message: 'Delete A2?', kind: 'info', okLabel: null }]]);
    const second = await newWindow('ScoreHarbour', [first]);
    await pressKeys(desktop, second, 'Escape');
    assert.deepEqual(await answerOf(app, 'second'), { ok: true, value: false });
    await pause(300);
    assert.equal((await answers(app)).first, undefined);
    await pressKeys(desktop, first, 'Return');
    assert.deepEqual(await answerOf(app, 'first'), { ok: true, value: true });
  });

  test('the About box opens without holding anything up', async () => {
    await app.page.chooseMenuItem('help.about');
    const box = await newWindow('About ScoreHarbour');
    assert.equal((await app.page.invoke('zoom_step', { direction: 0 })).ok, true);
    await pressKeys(desktop, box, 'Escape');
    await eventually(async () => (await findWindows(desktop, '^About ScoreHarbour$')).length === 0, {
      what: 'the About box to close',
    });
  });

  test('the open chooser starts in its folder, filters without regard to case, and Escape cancels', async () => {
    const folder = path.join(desktop.home.documents, 'Rubrics');
    await mkdir(folder, { recursive: true });
    await writeFile(path.join(folder, 'Essay.JSON'), '{}');
    await writeFile(path.join(folder, 'notes.txt'), 'x');
    const request = { title: 'Open Rubric', folder, extensions: ['json'] };

    await startCalls(app, [['cancelled', 'test_choose_files', request]]);
    const chooser = await newWindow('Open Rubric');
    await pause(500);
    await pressKeys(desktop, chooser, 'Escape');
    assert.deepEqual(await answerOf(app, 'cancelled'), { ok: true, value: [] });

    await startCalls(app, [['picked', 'test_choose_files', request]]);
    const again = await newWindow('Open Rubric');
    await pause(500);
    // Typing a name in the chooser's location field picks that file.
    await pressKeys(desktop, again, 'ctrl+l');
    await runX(desktop, 'xdotool', ['type', '--delay', '20', 'Essay.JSON']);
    await pause(300);
    await runX(desktop, 'xdotool', ['key', 'Return']);
    assert.deepEqual(await answerOf(app, 'picked'), {
      ok: true,
      value: [{ text: path.join(folder, 'Essay.JSON'), local: true }],
    });
  });
});

describe('desktop integration', () => {
  test('the install step puts the entry, the icons and the document type into the data folder', async () => {
    const dataHome = await mkdtemp(path.join(process.env.SCOREHARBOUR_E2E_TMP ?? tmpdir(), 'scoreharbour-desktop-'));
    try {
      const binary = '/opt/Score Harbour/scoreharbour';
      const install = (program) => new Promise((resolve, reject) => {
        execFile(path.resolve(here, '../../scripts/install-desktop.sh'), [program], {
          env: { ...process.env, XDG_DATA_HOME: dataHome, HOME: dataHome },
        }, (error, stdout, stderr) => (error ? reject(new Error(`${error.message}\n${stderr}`)) : resolve(stdout)));
      });
      await install(binary);
      const entry = await readFile(path.join(dataHome, 'applications', 'scoreharbour.desktop'), 'utf8');
      assert.match(entry, /^\[Desktop Entry\]$/m);
      assert.match(entry, /^Name=ScoreHarbour$/m);
      assert.match(entry, /^Icon=scoreharbour$/m);
      assert.match(entry, /^Exec="\/opt\/Score Harbour\/scoreharbour" %f$/m);
      assert.match(entry, /^MimeType=application\/x-scoreharbour;$/m);
      for (const size of ['32x32', '128x128', '256x256']) {
        const icon = await stat(path.join(dataHome, 'icons', 'hicolor', size, 'apps', 'scoreharbour.png'));
        assert.ok(icon.size > 0, size);
      }
      await stat(path.join(dataHome, 'icons', 'hicolor', 'scalable', 'apps', 'scoreharbour.svg'));
      const mime = await readFile(path.join(dataHome, 'mime', 'packages', 'scoreharbour.xml'), 'utf8');
      assert.match(mime, /<mime-type type="application\/x-scoreharbour">/);
      assert.match(mime, /<glob pattern="\*\.scoreharbour"\/>/);

      // Run again with nothing changed, it rewrites nothing and leaves the desktop's caches alone.
      const entryFile = path.join(dataHome, 'applications', 'scoreharbour.desktop');
      const cache = path.join(dataHome, 'mime', 'mime.cache');
      const [entryBefore, cacheBefore] = [await stat(entryFile), await stat(cache)];
      await install(binary);
      assert.equal((await stat(entryFile)).mtimeMs, entryBefore.mtimeMs);
      assert.equal((await stat(cache)).mtimeMs, cacheBefore.mtimeMs);
      // A program moved elsewhere is written into the entry.
      await install('/srv/scoreharbour');
      assert.match(await readFile(entryFile, 'utf8'), /^Exec="\/srv\/scoreharbour" %f$/m);
    } finally {
      await rm(dataHome, { recursive: true, force: true });
    }
  });
});
