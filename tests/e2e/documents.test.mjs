// Session documents in the real application, driven like a user: the session
// card for content, the window menu for Save As, Autosave, New and Open
// Recent, scripted boxes for the choosers and questions, and the title of the
// window as the desktop shows it.
import assert from 'node:assert/strict';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, launchApp, readJsonFile, skipStartScreens, startDesktop, waitForTitle, windowTitle, windowTitled } from './harness.mjs';

const APP = ' - ScoreHarbour';
const FIRST = 'B1 - Titration - v001';
const SECOND = 'B1 - Titration - v002';

const readDocument = async (file) => JSON.parse(await readFile(file, 'utf8'));

describe('a session kept as a document', () => {
  let desktop;
  let app;
  let windowId;
  let first;
  let second;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    // The page sets the title once it has its document state; the window is found by it.
    windowId = await windowTitled(desktop, `Untitled${APP}`);
    first = path.join(desktop.home.documents, `${FIRST}.scoreharbour`);
    second = path.join(desktop.home.documents, `${SECOND}.scoreharbour`);
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const find = (css) => driver().findElement(By.css(css));

  const titleBecomes = (expected) => waitForTitle(desktop, windowId, expected);

  // A title that must not gain "*" once the page has looked again (500 ms after a change, 2 s after an open).
  async function staysClean(expected, ms) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      assert.equal(await windowTitle(desktop, windowId), expected);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  // The session card's tooltip: the session code, then the document's path.
  const sessionCard = async () => (await find('.qz-session-card').getAttribute('title')).split('\n');

  const nameField = (panel) => panel.findElement(By.xpath('.//label[contains(., "Session name")]//input'));

  // A panel of the shell, once it has opened.
  const openedPanel = (label) =>
    eventually(async () => (await driver().findElements(By.css(`[role="dialog"][aria-label="${label}"]`)))[0], {
      what: `the ${label} panel`,
    });

  // Changes the session as the user does: in the session card's panel, closed with Escape.
  async function editSession(edit) {
    await find('.qz-session-card').click();
    const panel = await openedPanel('Grading session');
    await edit(panel);
    await nameField(panel).sendKeys(Key.ESCAPE);
    await eventually(async () => (await driver().findElements(By.css('[aria-label="Grading session"]'))).length === 0, {
      what: 'the session panel to close',
    });
  }

  async function recentMenu() {
    const menu = await app.page.call('test_menu_structure');
    const file = menu.find((entry) => entry.id === 'file');
    return file.children.find((entry) => entry.id === 'file.recent').children.map((entry) => (entry.separator ? '—' : entry.label));
  }

  test('a new session saved with Save As carries the document\'s name in the title, without "*"', async () => {
    await editSession(async (panel) => {
      await panel.findElement(By.xpath('.//label[contains(., "Letter")]//select/option[@value="B"]')).click();
      await nameField(panel).sendKeys('Titration');
    });
    // Without a document the empty session is the saved state: content is unsaved work.
    await titleBecomes(`*Untitled${APP}`);

    await app.page.chooseMenuItem('file.saveAs');
    const request = await app.page.answerNextBox('save', first);
    assert.equal(request.title, 'Save As');
    assert.equal(request.fileName, `${FIRST}.scoreharbour`, 'the session code is the suggested name');

    await titleBecomes(`${FIRST}${APP}`);
    await staysClean(`${FIRST}${APP}`, 1500);
    const saved = await readDocument(first);
    assert.equal(saved.format, 'ScoreHarbour');
    assert.deepEqual(
      [saved.session.assignmentLetter, saved.session.assignmentNumber, saved.session.sessionName, saved.session.sessionVersion],
      ['B', 1, 'Titration', '001'],
    );
    assert.deepEqual(await sessionCard(), [FIRST, first, 'Click to edit the session name and version']);
    assert.deepEqual(await eventually(async () => {
      const items = await recentMenu();
      return items[0] === `_1 ${FIRST}.scoreharbour` ? items : null;
    }, { what: 'Open Recent to list the document' }), [`_1 ${FIRST}.scoreharbour`, '—', '_Clear Recent Files']);
  });

  test('a change marks the title with "*"; autosave in version mode saves the next version beside the file', async () => {
    await editSession(async (panel) => nameField(panel).sendKeys(' retake'));
    await titleBecomes(`*${FIRST}${APP}`);

    // "Every minute" is a one-minute timer in the page: the test lets that minute
    // pass by running the timer's own callback, so the step is the page's real one.
    await app.page.script(`
      const realSet = window.setInterval;
      const realClear = window.clearInterval;
      window.__minuteTimers = new Map();
      window.setInterval = function (callback, ms, ...rest) {
        const id = realSet.call(window, callback, ms, ...rest);
        if (ms === 60000) window.__minuteTimers.set(id, callback);
        return id;
      };
      window.clearInterval = function (id) {
        window.__minuteTimers.delete(id);
        return realClear.call(window, id);
      };`);

    await app.page.chooseMenuItem('file.autosave');
    const panel = await openedPanel('Autosave');
    await panel.findElement(By.css('[role="switch"][aria-label="Autosave"]')).click();
    const versionMode = await panel.findElement(By.xpath('.//label[contains(., "Save a new version")]'));
    // The mode before the minute: a tick in the default mode would save over the file.
    await versionMode.findElement(By.css('input')).click();
    assert.match(await versionMode.getText(), new RegExp(`Next: \u201c${SECOND}\u201d, beside the file\\.`));
    await panel.findElement(By.xpath('.//label[contains(., "Save")]//select/option[@value="1"]')).click();

    const timers = await eventually(async () => {
      const count = await app.page.script('return window.__minuteTimers.size');
      return count > 0 ? count : null;
    }, { what: 'the autosave timer of one minute' });
    assert.equal(timers, 1, 'one autosave timer runs');
    await app.page.script('for (const callback of window.__minuteTimers.values()) callback();');

    await titleBecomes(`${SECOND}${APP}`);
    assert.deepEqual((await readdir(desktop.home.documents)).filter((name) => name.endsWith('.scoreharbour')).sort(), [
      `${FIRST}.scoreharbour`,
      `${SECOND}.scoreharbour`,
    ]);
    const version = await readDocument(second);
    assert.deepEqual([version.session.sessionName, version.session.sessionVersion, version.session.exportDisplayName], [
      'Titration retake',
      '002',
      'B1 - Titration retake - v002',
    ]);
    assert.equal((await readDocument(first)).session.sessionName, 'Titration', 'the earlier version is kept as it was');
    assert.deepEqual(await sessionCard(), ['B1 - Titration retake - v002', second, 'Click to edit the session name and version']);

    // Autosave off again, so no later minute writes a version of its own.
    const autosaveSwitch = await panel.findElement(By.css('[role="switch"][aria-label="Autosave"]'));
    await autosaveSwitch.click();
    await eventually(async () => (await app.page.script('return window.__minuteTimers.size')) === 0, { what: 'the timer to stop' });
    await autosaveSwitch.sendKeys(Key.ESCAPE);
    await staysClean(`${SECOND}${APP}`, 1500);
  });

  test('New asks about unsaved changes; Open Recent reopens each saved document with its content and name', async () => {
    await editSession(async (panel) => nameField(panel).sendKeys(' notes'));
    await titleBecomes(`*${SECOND}${APP}`);

    await app.page.chooseMenuItem('view.zoomIn');
    // The new session starts on the page loaded afresh, with the cleared session written before.
    const request = await app.page.chooseReloadingMenuItem('file.new', () => app.page.answerNextBox('choose', 1));
    assert.equal(request.message, `Do you want to save the changes to "${SECOND}" before starting a new grading session?`);
    assert.deepEqual(request.buttons, ['Save', "Don't Save", 'Cancel']);
    await titleBecomes(`Untitled${APP}`);
    assert.deepEqual(await sessionCard(), ['A1 - Untitled - v001', 'Not saved to a file yet', 'Click to edit the session name and version']);
    assert.equal((await readDocument(second)).session.sessionName, 'Titration retake', "Don't Save writes nothing");
    const workspace = await readJsonFile(path.join(desktop.home.documents, 'ScoreHarbour', 'Current Work', 'workspace.json'));
    assert.deepEqual([workspace.activeTab, workspace.sessionName], ['home', ''], 'the workspace holds the new session');
    assert.equal(await app.page.script('return document.querySelector("[data-page=home]") !== null'), true, 'Home shows');
    await eventually(async () => (await app.page.text('.qz-status-zoom')) === '110%', { what: 'the new page to show the zoom kept' });
    await app.page.chooseMenuItem('view.zoomReset');

    const listed = [`_1 ${SECOND}.scoreharbour`, `_2 ${FIRST}.scoreharbour`, '—', '_Clear Recent Files'];
    assert.deepEqual(await recentMenu(), listed);

    await app.page.chooseMenuItem('file.recent.1');
    await titleBecomes(`${FIRST}${APP}`);
    await staysClean(`${FIRST}${APP}`, 2500);
    assert.deepEqual(await sessionCard(), [FIRST, first, 'Click to edit the session name and version']);
    // The opened document is the newest recent file now.
    await eventually(async () => (await recentMenu())[0] === `_1 ${FIRST}.scoreharbour`, { what: 'Open Recent to follow the open' });

    // Unchanged since it was opened: the other one opens without a question.
    await app.page.chooseMenuItem('file.recent.1');
    await titleBecomes(`${SECOND}${APP}`);
    assert.deepEqual(await sessionCard(), ['B1 - Titration retake - v002', second, 'Click to edit the session name and version']);
    const log = await app.page.call('test_dialog_log');
    assert.equal(log.length, 2, `only the save chooser and one question were shown: ${JSON.stringify(log)}`);
  });

  test('a large document reaches the page whole, packed on its way', async () => {
    // Letters of several byte lengths, so a chunk of the packed answer can end inside one.
    const students = Array.from({ length: 3000 }, (_, i) => ({ id: `st-${i}`, name: `Zoë Ñúñez 漢字 ${i} 🎓`, note: 'a "quoted"\\ line\n' }));
    const contents = JSON.stringify({ projects: [], students, grades: {} });
    const file = path.join(desktop.home.documents, 'Large class.json');
    await writeFile(file, contents);
    const answer = await driver().executeAsyncScript(
      `const [file, done] = arguments;
       const packings = [];
       const fetchOfPage = window.fetch;
       window.fetch = (...args) => fetchOfPage(...args).then((response) => (packings.push(response.headers.get('x-answer-packing')), response));
       window.__SCOREHARBOUR__.invoke('read_document', { path: file })
         .then((value) => done({ contents: value.contents, packings }), (error) => done({ error: String(error), packings }))
         .finally(() => { window.fetch = fetchOfPage; });`,
      file,
    );
    assert.equal(answer.error, undefined);
    assert.deepEqual(answer.packings, ['deflate-raw']);
    assert.equal(answer.contents, contents);
  });
});
