// The guided tour, Help and Logo Settings in the real application: the tour
// a first start opens, walked card by card with each part of the window lit;
// the tour again from the Help menu, closed with Esc; a Help search that
// finds its topic; F1 on the Grade Book opening Help on the Grade Book; and a
// logo chosen on Logo Settings showing in the sample report. With
// SCOREHARBOUR_SHOTS set to a folder, every step is saved there as a
// screenshot; SCOREHARBOUR_WINDOW sets the window's size (1400x900).
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import {
  eventually, findWindows, launchShown, pressKeys, readJsonFile, startDesktop, startWindowManager, steady, stopBusServices,
} from './harness.mjs';

const SHOTS = process.env.SCOREHARBOUR_SHOTS;
const [WIDTH, HEIGHT] = (process.env.SCOREHARBOUR_WINDOW ?? '1400x900').split('x').map(Number);

const STEPS = [
  'welcome', 'sidebar', 'home', 'assignment-library', 'rubric-library', 'assignment-prompt-generator', 'ai-prompt-generator',
  'rubric-creator', 'lesson-planner', 'class-manager', 'grading-tool', 'gradebook', 'calculators', 'policy-manager',
  'logo-settings', 'help', 'pagebar', 'statusbar', 'finish',
];

// A crest of our own, as a small vector image.
const CREST = `<svg xmlns="http://www.w3.org/2000/svg" width="480" height="160" viewBox="0 0 480 160">
<rect width="480" height="160" rx="18" fill="#0e4a6e"/><circle cx="80" cy="80" r="52" fill="#f2c14e"/>
<text x="150" y="98" font-family="sans-serif" font-size="52" fill="#ffffff">Harbour</text></svg>`;

describe('the guided tour, Help and Logo Settings', () => {
  let desktop;
  let manager;
  let app;

  before(async () => {
    desktop = await startDesktop();
    manager = await startWindowManager(desktop);
    app = await launchShown(desktop);
    await app.page.invoke('test_place_window', { x: 0, y: 0, width: WIDTH, height: HEIGHT });
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const shown = (css, what) => eventually(async () => (await driver().findElements(By.css(css)))[0], { what });
  const click = async (css) => (await shown(css, css)).click();
  const byText = (tag, label) => driver().findElement(By.xpath(`//${tag}[normalize-space(.)="${label}"]`));
  const pageTitle = () => text('.qz-page-title');
  const step = () => app.page.script('return document.querySelector(".qz-tour-card")?.getAttribute("data-step") ?? null');
  const settingsFile = () => path.join(desktop.home.documents, 'ScoreHarbour', 'Settings', 'settings.json');

  async function shot(name) {
    if (SHOTS === undefined) return;
    await mkdir(SHOTS, { recursive: true });
    await new Promise((resolve) => setTimeout(resolve, 350));
    await writeFile(path.join(SHOTS, `${WIDTH}x${HEIGHT}-${name}.png`), Buffer.from(await driver().takeScreenshot(), 'base64'));
  }

  async function mainWindow() {
    const [id] = await eventually(() => findWindows(desktop, 'ScoreHarbour$').then((found) => found.length && found), { what: 'the main window' });
    return id;
  }

  // Where the lit box, its target and the card stand, in the window's pixels.
  const layout = (target) => app.page.script(
    `const box = (element) => { if (!element) return null; const r = element.getBoundingClientRect(); return { top: r.top, left: r.left, right: r.right, bottom: r.bottom }; };
     return { spot: box(document.querySelector('.qz-tour-spot')), target: box(document.querySelector('[data-tour="' + arguments[0] + '"]')),
       card: box(document.querySelector('.qz-tour-card')), width: innerWidth, height: innerHeight,
       focused: document.activeElement?.textContent ?? null };`, target);

  test('a first start opens the tour, whose nineteen cards light up the frame and every page in order', async () => {
    await shown('.qz-tour-card', 'the guided tour');
    const seen = [];
    for (let index = 0; index < STEPS.length; index++) {
      await eventually(async () => (await step()) === STEPS[index], { what: `the card ${STEPS[index]}` });
      seen.push(await step());
      const id = STEPS[index];
      const intro = index === 0 || index === STEPS.length - 1;
      assert.equal(await text('.qz-tour-count'), intro ? null : `${index} of 17`);
      // Placement follows the lit part after a short move of the box.
      const where = await steady(() => layout(id), { what: `the ${id} card` });
      assert.equal(where.focused.trim(), index === 0 ? 'Take the tour' : index === STEPS.length - 1 ? 'Go to Home' : 'Next', `the focus on ${id}`);
      assert.ok(where.card.left >= 0 && where.card.top >= 0 && where.card.right <= where.width && where.card.bottom <= where.height, `the ${id} card fits the window: ${JSON.stringify(where)}`);
      if (!intro) {
        assert.ok(where.spot !== null, `a lit box on ${id}`);
        for (const side of ['top', 'left']) assert.ok(Math.abs(where.spot[side] - (where.target[side] - 6)) <= 1, `${id} lit at its ${side}`);
        for (const side of ['bottom', 'right']) assert.ok(Math.abs(where.spot[side] - (where.target[side] + 6)) <= 1, `${id} lit at its ${side}`);
      }
      await shot(`tour-${String(index).padStart(2, '0')}-${id}`);
      await click('.qz-tour-card .qz-btn-primary');
    }
    assert.deepEqual(seen, STEPS);
    await eventually(async () => (await driver().findElements(By.css('.qz-tour'))).length === 0, { what: 'the tour to close' });
    assert.equal(await pageTitle(), 'Home');
    await eventually(async () => (await readJsonFile(settingsFile()))?.['scoreharbour.tutorialSeen'] === 'true', { what: 'the tour marked as seen' });

    // The start prompt waited for the tour.
    await shown('.qz-start[role="dialog"]', 'the start prompt');
    await (await byText('button', 'Not now')).click();
    await eventually(async () => (await driver().findElements(By.css('.qz-start[role="dialog"]'))).length === 0, { what: 'the prompt to close' });
  });

  test('Help ▸ Take the Tour opens the tour again at its start, and Esc closes it where the user was', async () => {
    await click('[data-tour="calculators"]');
    await eventually(async () => (await pageTitle()) === 'Calculators', { what: 'the Calculators page' });
    await app.page.chooseMenuItem('help.tour');
    await eventually(async () => (await step()) === 'welcome', { what: 'the tour from the menu' });
    await click('.qz-tour-card .qz-btn-primary');
    await eventually(async () => (await step()) === 'sidebar', { what: 'the sidebar card' });
    await pressKeys(desktop, await mainWindow(), 'Right', 'Right', 'Left');
    await eventually(async () => (await step()) === 'home', { what: 'the arrow keys to move the tour' });
    await pressKeys(desktop, await mainWindow(), 'Escape');
    await eventually(async () => (await driver().findElements(By.css('.qz-tour'))).length === 0, { what: 'Esc to close the tour' });
    assert.equal(await pageTitle(), 'Calculators');
  });

  test('a search in Help finds the topic, and opening it empties the search', async () => {
    await click('[data-tour="help"]');
    await eventually(async () => (await text('.qz-help-head h2')) === 'Calculators', { what: 'Help on the page it came from' });
    await shot('help-calculators');
    const search = await shown('input[type="search"][aria-label="Search help"]', 'the search field');
    await search.sendKeys('keyboard');
    await eventually(async () => /^\d+ topics? for “keyboard”$/.test(await text('.qz-help-results h2') ?? ''), { what: 'the results' });
    assert.equal(await text('.qz-help-result strong'), 'Keyboard shortcuts');
    await shot('help-search');
    await click('.qz-help-result');
    await eventually(async () => (await text('.qz-help-head h2')) === 'Keyboard shortcuts', { what: 'the found topic' });
    assert.equal(await search.getAttribute('value'), '');
    await shot('help-shortcuts');
  });

  test('F1 on the Grade Book opens Help on the Grade Book topic', async () => {
    await click('[data-tour="gradebook"]');
    await eventually(async () => (await pageTitle()) === 'Grade Book', { what: 'the Grade Book' });
    await pressKeys(desktop, await mainWindow(), 'F1');
    await eventually(async () => (await pageTitle()) === 'Help', { what: 'Help after F1' });
    await eventually(async () => (await text('.qz-help-head h2')) === 'Grade Book', { what: 'the Grade Book topic' });
    assert.equal(await text('.qz-help-topic.is-active'), 'Grade Book');
    await shot('help-gradebook');
  });

  test('a logo chosen on Logo Settings shows in the sample report and is kept in the settings', async () => {
    await click('[data-tour="logo-settings"]');
    await eventually(async () => (await pageTitle()) === 'Logo Settings', { what: 'Logo Settings' });
    await shot('logo-empty');
    await app.page.chooseFile('logo-file', 'crest.svg', CREST, () => byText('button', 'Choose logo…').then((button) => button.click()), 'image/svg+xml');
    await eventually(async () => (await text('.qz-logo-message span')) === 'Logo saved. It now prints on every report and export.', { what: 'the logo saved' });
    assert.equal(await text('.qz-logo-name'), 'crest.svg');
    await eventually(async () => (await text('.qz-logo-facts'))?.startsWith('SVG · 480 × 160 px'), { what: 'the logo measured' });

    const frame = await shown('iframe.qz-logo-paper', 'the sample report');
    assert.match(await frame.getAttribute('srcdoc'), /<img src="data:image\/svg\+xml;base64,[^"]+" alt="School Logo" class="report-logo"/);
    // The logo is drawn in the preview, at the report header's size.
    await driver().switchTo().frame(frame);
    try {
      const logo = await driver().findElement(By.css('img.report-logo'));
      const { width, height } = await logo.getRect();
      assert.deepEqual([Math.round(width), Math.round(height)], [240, 80]);
    } finally {
      await driver().switchTo().defaultContent();
    }
    await shot('logo-set');

    await click('.qz-logo-tabs .qz-tab:nth-child(3)');
    await eventually(async () => (await frame.getAttribute('srcdoc')).includes('class="assignment-logo"'), { what: 'the assignment sheet with the logo' });
    await shot('logo-assignment');

    await eventually(async () => (await readJsonFile(settingsFile()))?.schoolLogoName === 'crest.svg', { what: 'the logo in the settings' });
  });
});
