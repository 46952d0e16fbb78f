// Home in the real application: a project made from Home, the sample class
// list taken into it and counted, and the start prompt at the next start
// offering the saved session and its project. With SCOREHARBOUR_SHOTS set to
// a folder, each step is also saved there as a screenshot.
import assert from 'node:assert/strict';
import { mkdir, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, exitApp, launchApp, startDesktop } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SAMPLE = path.resolve(here, '../../ui/public/Example-Class-List.xlsx');
const PROJECT = 'ARTS101 Fall 2026';
const SHOTS = process.env.SCOREHARBOUR_SHOTS;
const SCREEN = process.env.SCOREHARBOUR_SCREEN ?? '1400x900x24';

describe('Home and the project folder', () => {
  let desktop;
  let app;
  let project;

  before(async () => {
    desktop = await startDesktop({ screen: SCREEN });
    project = path.join(desktop.home.documents, PROJECT);
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const byText = (tag, label) => driver().findElement(By.xpath(`//${tag}[normalize-space(.)="${label}"]`));
  const shown = (css, what) => eventually(async () => (await driver().findElements(By.css(css)))[0], { what });

  // Chooses the entry at `index` of a list box, as picking it with the mouse does.
  const choose = (select, index) =>
    app.page.script(
      `const [select, index] = arguments;
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, select.options[index].value);
       select.dispatchEvent(new Event('change', { bubbles: true }));`,
      select,
      index,
    );

  async function shot(name) {
    if (SHOTS === undefined) return;
    await mkdir(SHOTS, { recursive: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await writeFile(path.join(SHOTS, `${name}.png`), Buffer.from(await driver().takeScreenshot(), 'base64'));
  }

  test('a project made from Home takes the sample class list, and Home counts its students', async () => {
    // A first start shows the guided tour and, once it is closed, the start prompt; "Not now" leaves it for Home.
    await (await shown('.qz-tour-card .qz-tour-skip', 'the guided tour')).click();
    await shown('.qz-start[role="dialog"]', 'the start prompt');
    await shot('01-start-prompt-first');
    await (await byText('button', 'Not now')).click();
    await eventually(async () => (await driver().findElements(By.css('.qz-start[role="dialog"]'))).length === 0, { what: 'the prompt to close' });
    assert.equal(await text('.qz-home-start .qz-home-card-title'), 'Start here: choose a project folder');
    await shot('02-home-empty');

    await (await driver().findElement(By.xpath('//section[contains(@class,"qz-home-start")]//strong[normalize-space(.)="New project folder\u2026"]'))).click();
    const input = await shown('.win-dialog-input', 'the name prompt');
    await shot('03-new-project-name');
    await input.sendKeys(PROJECT, Key.ENTER);
    const where = await app.page.answerNextBox('folder', desktop.home.documents);
    assert.match(where.title, /ARTS101 Fall 2026/);
    await eventually(async () => (await text('.qz-home-project-name')) === PROJECT, { what: 'the project card' });
    await shown('.qz-starter', 'the starter panel');
    assert.match(await text('.qz-starter .qz-home-note'), /^ARTS101 Fall 2026 is empty\./);
    await shot('04-home-new-project');

    // The sample class list comes in through the starter panel's "Add…" for class lists.
    const addClassList = await driver().findElement(
      By.xpath('//ul[contains(@class,"qz-starter-kinds")]/li[.//strong[normalize-space(.)="Class list"]]//button'),
    );
    await addClassList.click();
    await app.page.answerNextBox('open', [SAMPLE]);
    const report = await app.page.answerNextBox('message', null);
    assert.match(report.message, /1 file put in place\./);
    const copied = await readdir(path.join(project, 'Class Lists'));
    assert.deepEqual(copied, ['Example-Class-List.xlsx']);
    await eventually(async () => (await text('.qz-starter .qz-home-note')) === '1 of 4 in place. Add the rest now or later.', {
      what: 'the panel to count the class list',
    });

    // Picked from card 3, the list is read (in the workbook worker) and its twelve students counted.
    const picker = await driver().findElement(By.xpath('//label[contains(@class,"qz-home-field")][span[normalize-space(.)="Load a class list"]]/select'));
    await choose(picker, 1);
    await eventually(async () => (await text('[data-testid="home-student-count"]'))?.startsWith('12'), { what: 'twelve students on Home' });
    assert.match(await text('.qz-home-setup-card[data-tone="class"] .qz-home-facts'), /MUS1402 \u2013 Harmony and Notation I/);
    await shot('05-home-class-list');
  });

  test('after saving and a normal exit, the start prompt offers the session and the project', async () => {
    await app.page.chooseMenuItem('file.save');
    await app.page.answerNextBox('save', path.join(project, 'A1 - Harmony - v001.scoreharbour'));
    await eventually(async () => (await readdir(project)).includes('A1 - Harmony - v001.scoreharbour'), { what: 'the saved session' });
    // The file's name gave the session its name, and the document is written again with it.
    await eventually(async () => (await text('.qz-home-session-name')) === 'Harmony' && (await text('.qz-home-session-meta'))?.endsWith('Saved'), {
      what: 'the session saved under its name',
    });
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await exitApp(app);

    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    const primary = await shown('.qz-start .qz-start-choice.is-primary', 'the continue choice');
    // The offer holds while the project is scanned: the empty session is not filled from the project behind it.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.equal(await primary.findElement(By.css('strong')).getText(), `Continue ${PROJECT}`);
    assert.equal(await primary.findElement(By.css('.qz-start-choice-text > span')).getText(), 'Reopens your last session, A1 - Harmony - v001.');
    assert.equal(await app.page.script('return document.activeElement?.classList.contains("is-primary")'), true);
    await shot('06-start-prompt-again');

    await primary.click();
    await eventually(async () => (await text('[data-testid="home-student-count"]'))?.startsWith('12'), { what: 'the reopened session on Home' });
    assert.equal(await text('.qz-home-session-name'), 'Harmony');
    await shot('07-home-reopened');
  });
  test('File > Set Project… and New Project Folder… work from the window menu', async () => {
    const other = path.join(desktop.home.documents, 'ARTS102 Winter 2027');
    await mkdir(other, { recursive: true });
    await app.page.call('make_project_folder', { path: other });
    await app.page.chooseMenuItem('file.setProject');
    await app.page.answerNextBox('folder', other);
    await eventually(async () => (await text('.qz-home-project-name')) === 'ARTS102 Winter 2027', { what: 'the set project on Home' });

    await app.page.chooseMenuItem('file.newProject');
    const input = await shown('.win-dialog-input', 'the name prompt');
    await input.sendKeys('ARTS103 Summer 2027', Key.ENTER);
    await app.page.answerNextBox('folder', desktop.home.documents);
    // The reopened session is saved, so New starts an empty session in the new folder without asking.
    await eventually(async () => (await text('.qz-home-project-name')) === 'ARTS103 Summer 2027', { what: 'the new project on Home' });
    assert.equal(await text('.qz-home-session-name'), 'Untitled session');
    assert.deepEqual((await readdir(path.join(desktop.home.documents, 'ARTS103 Summer 2027'))).sort(), [
      'Assignments', 'Class Lists', 'Exports', 'Gradebooks', 'Rubrics', 'scoreharbour-project.json',
    ]);
  });
});
