// The desktop frame in the real application: pages switched from the
// sidebar, the View menu and its keys; Ctrl + wheel zoom shown in the status
// bar; a file dropped outside a drop zone; the sidebar's collapse kept
// between runs.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import {
  eventually, findWindows, launchShown, pressKeys, skipStartScreens, startDesktop, startWindowManager, stopBusServices, xdotool,
} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

describe('the desktop frame', () => {
  let desktop;
  let manager;
  let app;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    manager = await startWindowManager(desktop);
    app = await start();
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  async function start() {
    const started = await launchShown(desktop);
    await started.page.invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 });
    return started;
  }

  const text = (selector) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', selector);
  const pageTitle = () => text('.qz-page-title');
  const activeItem = () => app.page.script(
    'return document.querySelector(".qz-nav-item.is-active")?.getAttribute("data-tour") ?? null');

  async function shows(title, page) {
    await eventually(async () => (await pageTitle()) === title && (await activeItem()) === page, {
      what: `the ${title} page`,
    });
  }

  async function mainWindow() {
    const [id] = await eventually(() => findWindows(desktop, 'ScoreHarbour$').then((found) => found.length && found),
      { what: 'the main window' });
    return id;
  }

  test('pages are switched from the sidebar, from the View menu and by its keys', async () => {
    await app.driver.findElement(By.css('.qz-nav-item[data-tour="grading-tool"]')).click();
    await shows('Grading Tool', 'grading-tool');
    assert.equal(await app.page.script(
      'return document.querySelector(".qz-nav-item.is-active").getAttribute("aria-current")'), 'page');

    await app.page.chooseMenuItem('view.tab.gradebook');
    await shows('Grade Book', 'gradebook');

    await pressKeys(desktop, await mainWindow(), 'ctrl+2');
    await shows('Rubrics', 'rubric-library');
    await pressKeys(desktop, await mainWindow(), 'ctrl+shift+h');
    await shows('Home', 'home');
  });

  test('Ctrl + mouse wheel zooms the page, and the status bar shows the factor', async () => {
    const zoom = () => text('.qz-status-zoom');
    assert.equal(await zoom(), '100%');
    const window = await mainWindow();
    await xdotool(desktop, 'windowactivate', '--sync', window);
    await xdotool(desktop, 'mousemove', '--window', window, '700', '450');
    // Wheel up with Ctrl held: one step in.
    await xdotool(desktop, 'keydown', 'ctrl');
    try {
      await xdotool(desktop, 'click', '4');
    } finally {
      await xdotool(desktop, 'keyup', 'ctrl');
    }
    await eventually(async () => (await zoom()) === '110%', { what: 'the zoom to reach the status bar' });

    // The wheel without Ctrl only scrolls.
    await xdotool(desktop, 'click', '5');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await zoom(), '110%');

    await app.page.invoke('test_menu_activate', { id: 'view.zoomReset' });
    await eventually(async () => (await zoom()) === '100%', { what: 'the zoom to be reset' });
  });

  test('a file dropped outside a drop zone is neither opened nor navigated to', async () => {
    const dropped = path.join(desktop.home.documents, 'notes.txt');
    await writeFile(dropped, 'dropped text\n');
    // Listeners added after the guard's see what it did to each event.
    await app.page.script(
      `window.__stayed = 'yes';
       window.__drag = [];
       for (const type of ['dragover', 'drop']) {
         window.addEventListener(type, (event) => window.__drag.push({
           type, prevented: event.defaultPrevented, effect: event.dataTransfer?.dropEffect ?? null }));
       }`);
    const before = await app.driver.getCurrentUrl();

    const source = spawn('/usr/bin/python3', [path.join(here, 'tools', 'drag_source.py'), dropped], {
      env: desktop.env,
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    try {
      const point = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('the drag source did not show')), 15000);
        let output = '';
        source.stdout.on('data', (chunk) => {
          output += chunk.toString();
          const found = output.match(/ready (\d+) (\d+)/);
          if (found) {
            clearTimeout(timer);
            resolve({ x: found[1], y: found[2] });
          }
        });
      });
      // Press on the source, move in steps (a drag starts after a few pixels) onto the page, let go.
      await xdotool(desktop, 'mousemove', point.x, point.y);
      await xdotool(desktop, 'mousedown', '1');
      for (const [x, y] of [[Number(point.x) - 20, Number(point.y) + 10], [1000, 300], [700, 450], [690, 455]]) {
        await xdotool(desktop, 'mousemove', String(x), String(y));
        await new Promise((resolve) => setTimeout(resolve, 150));
      }
      await xdotool(desktop, 'mouseup', '1');
      // The source ends once the drag has ended.
      await eventually(() => source.exitCode !== null, { what: 'the drag to end' });
    } finally {
      source.kill();
    }

    // Over the page the drag was refused ("none"), so nothing was dropped.
    const events = await app.page.script('return window.__drag');
    const over = events.filter((event) => event.type === 'dragover');
    assert.ok(over.length > 0, 'the drag reached the page');
    assert.ok(over.every((event) => event.prevented && event.effect === 'none'), JSON.stringify(over));
    assert.ok(events.filter((event) => event.type === 'drop').every((event) => event.prevented), JSON.stringify(events));
    assert.equal(await app.driver.getCurrentUrl(), before);
    assert.equal(await app.page.script('return window.__stayed'), 'yes');
    assert.equal(await pageTitle(), 'Home');
  });

  test('the sidebar stays collapsed at the next start', async () => {
    const collapsed = () => app.page.script('return document.documentElement.classList.contains("sidebar-collapsed")');
    const sidebarWidth = () => app.page.script('return document.querySelector(".qz-sidebar").getBoundingClientRect().width');
    assert.equal(await collapsed(), false);
    await app.driver.findElement(By.css('.qz-sidebar-toggle')).click();
    await eventually(async () => (await collapsed()) && (await sidebarWidth()) === 60, { what: 'the sidebar to collapse' });
    assert.equal(await app.page.script('return document.querySelector(".qz-sidebar-toggle").getAttribute("aria-label")'),
      'Expand navigation');

    // File > Exit lets the page write its settings before the window goes.
    await app.page.invoke('test_menu_activate', { id: 'file.exit' }).catch(() => {});
    await eventually(async () => (await findWindows(desktop, 'ScoreHarbour$')).length === 0, {
      what: 'the window to close',
    });
    await app.quit();

    app = await start();
    assert.equal(await collapsed(), true);
    assert.equal(await sidebarWidth(), 60);
    assert.equal(await app.page.script('return document.querySelector(".qz-app-name")'), null);
  });
});
