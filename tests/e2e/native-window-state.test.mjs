// Window state between runs of the real application: size, position,
// maximised and full-screen state kept in .window-state.json, never visibility.
import assert from 'node:assert/strict';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, launchShown, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';

describe('window state between runs', () => {
  let desktop;
  let manager;
  const stateFile = () => path.join(desktop.env.XDG_DATA_HOME, 'app.scoreharbour.desktop', '.window-state.json');

  before(async () => {
    desktop = await startDesktop();
    manager = await startWindowManager(desktop);
  });

  after(async () => {
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  const start = () => launchShown(desktop);

  // File > Exit: the page's close handler lets the window go and the program ends.
  async function exit(app) {
    const before = await stat(stateFile()).then((info) => info.mtimeMs, () => 0);
    await app.page.invoke('test_menu_activate', { id: 'file.exit' }).catch(() => {});
    await eventually(async () => ((await stat(stateFile()).catch(() => null))?.mtimeMs ?? 0) > before, {
      what: 'the window state to be written',
    });
    await app.quit();
    return JSON.parse(await readFile(stateFile(), 'utf8'));
  }

  const windowState = (app) => app.page.call('test_window_state');

  test('size, position and full screen come back at the next start; visibility is not kept', async () => {
    let app = await start();
    await app.page.call('test_place_window', { x: 120, y: 80, width: 1200, height: 760 });
    await eventually(async () => {
      const state = await windowState(app);
      return state.width === 1200 && state.height === 760 && state.kept?.width === 1200;
    }, { what: 'the window to take its new size' });
    const placed = await windowState(app);
    const saved = await exit(app);
    assert.deepEqual(saved, { main: { ...placed.kept } });
    assert.deepEqual(Object.keys(saved.main).sort(), ['decorated', 'fullscreen', 'height', 'maximized', 'width', 'x', 'y']);
    assert.equal(saved.main.fullscreen, false);
    assert.equal(saved.main.decorated, true);

    app = await start();
    const restored = await windowState(app);
    assert.deepEqual([restored.x, restored.y, restored.width, restored.height], [placed.x, placed.y, 1200, 760]);

    // Full screen is kept too, and leaving it gives the former size back.
    await app.page.chooseMenuItem('view.fullscreen');
    await eventually(async () => (await windowState(app)).fullscreen, { what: 'full screen' });
    const fullscreenSaved = await exit(app);
    assert.equal(fullscreenSaved.main.fullscreen, true);
    assert.equal(fullscreenSaved.main.width, 1200);

    app = await start();
    assert.equal((await windowState(app)).fullscreen, true);
    await app.page.chooseMenuItem('view.fullscreen');
    await eventually(async () => {
      const state = await windowState(app);
      return !state.fullscreen && state.width === 1200 && state.height === 760;
    }, { what: 'the window to leave full screen' });
    await exit(app);
  });

  test('a maximised window starts maximised and keeps the size it returns to', async () => {
    let app = await start();
    const normal = await windowState(app);
    await app.page.call('test_maximize_window', { maximized: true });
    await eventually(async () => (await windowState(app)).maximized, { what: 'the window to be maximised' });
    assert.ok((await windowState(app)).width > normal.width);
    const saved = await exit(app);
    assert.equal(saved.main.maximized, true);
    assert.deepEqual([saved.main.width, saved.main.height], [normal.width, normal.height]);

    app = await start();
    assert.equal((await windowState(app)).maximized, true);
    await app.page.call('test_maximize_window', { maximized: false });
    await eventually(async () => {
      const state = await windowState(app);
      return !state.maximized && state.width === normal.width && state.height === normal.height;
    }, { what: 'the window to return to its size' });
    assert.equal((await exit(app)).main.maximized, false);
  });

  test('a window saved off every monitor or too small is brought back into view', async () => {
    await mkdir(path.dirname(stateFile()), { recursive: true });
    await writeFile(stateFile(), JSON.stringify({
      main: { x: 6000, y: -4000, width: 300, height: 200, maximized: false, fullscreen: false, decorated: true },
    }));
    const app = await start();
    const state = await windowState(app);
    assert.deepEqual([state.width, state.height], [1024, 700]);
    assert.ok(state.x >= 0 && state.x + state.width <= 1600, `x ${state.x}`);
    assert.ok(state.y >= 0 && state.y + state.height <= 1000, `y ${state.y}`);
    await exit(app);
  });

  test('a damaged file is ignored: the window starts at its configured size', async () => {
    await writeFile(stateFile(), '{"main": {"x": 10, "y"');
    const app = await start();
    const state = await windowState(app);
    assert.deepEqual([state.width, state.height, state.fullscreen, state.maximized], [1400, 900, false, false]);
    const saved = await exit(app);
    assert.equal(saved.main.width, 1400); // replaced by a sound one at exit
  });
});
