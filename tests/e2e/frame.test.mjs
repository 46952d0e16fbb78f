// The frame around the page as a user meets it: where the file choosers
// start, the window on a screen of the minimum size, and the window drawn
// whole again after a menu or a tooltip closes.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  appBinary,
  changedBox,
  eventually,
  launchShown,
  pressKeys,
  screenPixels,
  skipStartScreens,
  startCompositor,
  startDesktop,
  startPastStartScreens,
  startWindowManager,
  steady,
  stopBusServices,
  windowArea,
  windowTitled,
  xdotool,
} from './harness.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function mainWindowId(desktop, app, title) {
  assert.equal((await app.page.windowCall('set_title', { title })).ok, true);
  return windowTitled(desktop, title);
}

describe('where the file choosers start', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  // A download as the page starts one, without waiting for its end.
  const download = (name) => app.page.script(
    `const link = document.createElement('a');
     link.href = URL.createObjectURL(new Blob(['a,b\\n']));
     link.download = arguments[0];
     document.body.appendChild(link);
     link.click();
     link.remove();`,
    name,
  );

  test('the document\'s folder, else the folder last used in this run, else the Documents folder; never the working folder', async () => {
    const home = desktop.home.home;
    const documents = desktop.home.documents; // never the program's own data folder inside it
    const exports = path.join(home, 'exports');
    const course = path.join(home, 'course');
    const elsewhere = path.join(home, 'elsewhere');
    for (const folder of [exports, course, elsewhere]) await mkdir(folder, { recursive: true });
    const starts = [];
    const answer = async (type, value) => {
      const request = await app.page.answerNextBox(type, value);
      starts.push(request.startFolder);
      return request.startFolder;
    };

    await app.page.chooseMenuItem('file.open');
    assert.equal(await answer('open', []), documents, 'nothing used yet: the Documents folder');

    await download('grades.csv');
    assert.equal(await answer('save', path.join(exports, 'grades.csv')), documents);
    await eventually(() => readFile(path.join(exports, 'grades.csv')).then(() => true, () => false), {
      what: 'the download to be written',
    });
    await app.page.chooseMenuItem('file.open');
    assert.equal(await answer('open', []), exports, 'the folder last used');

    await app.page.chooseMenuItem('file.saveAs');
    assert.equal(await answer('save', path.join(course, 'quiz.scoreharbour')), exports);
    await eventually(() => readFile(path.join(course, 'quiz.scoreharbour')).then(() => true, () => false), {
      what: 'the document to be saved',
    });
    await app.page.script(
      `window.__SCOREHARBOUR__.invoke('pick_project_folder', {}).then(() => {}, () => {});`);
    assert.equal(await answer('folder', elsewhere), course, 'the document\'s folder');
    await download('grades.csv');
    assert.equal(await answer('save', null), course, 'the document\'s folder before the folder last used');

    assert.ok(!starts.includes(process.cwd()), JSON.stringify(starts));
  });
});

describe('a screen of the minimum size', () => {
  let desktop;
  let manager;
  let app;

  before(async () => {
    desktop = await startDesktop({ screen: '1024x700x24' });
    await skipStartScreens(desktop);
    manager = await startWindowManager(desktop);
    app = await launchShown(desktop);
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    await desktop?.stop();
  });

  // The window lies below its title bar, inside the screen, and the page's status bar shows.
  async function fitsTheScreen(windowId) {
    await eventually(async () => {
      const area = await windowArea(desktop, windowId);
      return area.y > 0 && area.y + area.height <= 700 && area.width <= 1024;
    }, { what: 'the window to fit the screen below its title bar' });
    const bar = await app.page.script(
      `const bar = document.querySelector('footer[role="status"]').getBoundingClientRect();
       return { top: bar.top, bottom: bar.bottom, height: window.innerHeight };`);
    assert.ok(bar.top > 0 && bar.bottom <= bar.height, JSON.stringify(bar));
  }

  test('the first window, larger than the screen, is brought inside it', async () => {
    await fitsTheScreen(await mainWindowId(desktop, app, 'First start - ScoreHarbour'));
  });

  test('the maximised window fits the screen, frame and all, and shows the page\'s status bar', async () => {
    const windowId = await mainWindowId(desktop, app, 'Small screen - ScoreHarbour');
    await app.page.call('test_maximize_window', { maximized: true });
    await eventually(async () => (await app.page.call('test_window_state')).maximized, { what: 'the window to maximise' });
    await fitsTheScreen(windowId);
  });
});

// The start as the X server shows it (tools/bench/paint_watch.py): when the
// window is first mapped, whether it is transparent, and whether it was ever
// seen opaque with nothing below its menu bar.
function watchStart(desktop) {
  const watcher = path.resolve(import.meta.dirname, '../../tools/bench/paint_watch.py');
  return new Promise((resolve, reject) => {
    // The window's shown-anyway fallback is put past the watch, so a slow machine's late first
    // paint is not mistaken for a window shown empty.
    const env = { ...desktop.env, SCOREHARBOUR_SHOW_FALLBACK_MS: '120000' };
    execFile('/usr/bin/python3', [watcher, '40', appBinary, '--scripted-dialogs'], { env, timeout: 60000 },
      (error, stdout) => (error ? reject(error) : resolve(JSON.parse(stdout))));
  });
}

describe('the window at the start, with a compositing manager', () => {
  let desktop;
  let manager;
  let compositor;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    manager = await startWindowManager(desktop);
    compositor = await startCompositor(desktop);
  });

  after(async () => {
    compositor?.stop();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  test('is mapped at once but seen only once its page has painted', async () => {
    const report = await watchStart(desktop);
    assert.ok(report.painted > 0, JSON.stringify(report));
    assert.ok(report.veiled !== undefined && report.veiled < report.painted, `never mapped transparent: ${JSON.stringify(report)}`);
    assert.equal(report.seenEmpty, undefined, `seen empty: ${JSON.stringify(report)}`);
  });
});

// With no compositing manager, an X server keeps nothing of what a menu or a
// tooltip covered: the window must draw it again by itself.
for (const composited of [false, true]) {
  describe(`the window after a menu or a tooltip closes, ${composited ? 'with' : 'without'} a compositing manager`, () => {
    let desktop;
    let manager;
    let compositor;
    let app;
    let windowId;
    let area; // the part of the window compared

    before(async () => {
      desktop = await startDesktop();
      await skipStartScreens(desktop);
      manager = await startWindowManager(desktop);
      if (composited) compositor = await startCompositor(desktop);
      app = await launchShown(desktop);
      windowId = await mainWindowId(desktop, app, 'Paint - ScoreHarbour');
      area = await windowArea(desktop, windowId);
      // The page's overlay scroll bar at the right edge shows once the pointer
      // crosses a page taller than the window: left out of the comparison.
      area = { ...area, width: area.width - 16 };
    });

    after(async () => {
      await app?.quit();
      compositor?.stop();
      manager?.stop();
      if (desktop) await stopBusServices(desktop);
      await desktop?.stop();
    });

    // The pointer rests off the window, so nothing in it is hovered.
    const pointerAway = () => xdotool(desktop, 'mousemove', '1595', '995');

    // Shows something over the window, takes it away, and waits for the window to look as before.
    async function drawnAgain(show, hide) {
      await pointerAway();
      const before = await steady(() => screenPixels(desktop, area), { same: (a, b) => changedBox(a, b) === null, what: 'the window' });
      await show();
      await eventually(async () => changedBox(before, await screenPixels(desktop, area)) !== null, {
        what: 'the menu or tooltip to show',
      });
      await hide();
      await pointerAway();
      let changed;
      try {
        await eventually(async () => (changed = changedBox(before, await screenPixels(desktop, area))) === null, { what: 'the window to look as before' });
      } catch {
        assert.fail(`the window stayed changed in ${JSON.stringify(changed)} of its ${area.width} × ${area.height}`);
      }
    }

    test('a menu of the menu bar', async () => {
      await drawnAgain(() => pressKeys(desktop, windowId, 'alt+f'), () => pressKeys(desktop, windowId, 'Escape'));
    });

    test('a tooltip of the page', async () => {
      const target = await app.page.script(
        `const button = [...document.querySelectorAll('[title]')].find((element) => {
           const box = element.getBoundingClientRect();
           return box.width > 0 && box.height > 0;
         });
         const box = button.getBoundingClientRect();
         return { x: box.left + box.width / 2, y: box.top + box.height / 2, height: window.innerHeight };`);
      // The page lies at the bottom of the window, below the menu bar.
      const x = Math.round(area.x + target.x);
      const y = Math.round(area.y + area.height - target.height + target.y);
      await drawnAgain(async () => {
        await xdotool(desktop, 'mousemove', String(x), String(y));
        await pause(100);
        await xdotool(desktop, 'mousemove', String(x + 1), String(y));
      }, pointerAway);
    });
  });
}
