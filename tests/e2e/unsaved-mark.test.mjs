// The window title's "*" in the real application, seen from outside the page:
// what the program does by itself (taking a project's class list and grade
// book into an empty session, closing a saved document at the start) is no
// change of the user's, so the title stays clean and New and Open ask nothing.
import assert from 'node:assert/strict';
import { copyFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, test } from 'node:test';
import { eventually, exitApp, findWindows, launchInProject, launchShown, readJsonFile, skipStartScreens, startDesktop, windowTitle } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const CLASS_LIST = path.resolve(here, '../../ui/public/Example-Class-List.xlsx');
const APP = ' - ScoreHarbour';

// A fictional grade book of two students and one grade item.
const GRADE_BOOK = {
  projects: [{ id: 'essay-1', name: 'Essay 1', maxPoints: 20, weight: 100 }],
  students: [
    { id: '900100201', name: 'Ana Lindqvist' },
    { id: '900100202', name: 'Cy Okafor' },
  ],
  grades: { '900100201': { 'essay-1': { rawScore: 17 } }, '900100202': { 'essay-1': { rawScore: 12 } } },
  metadata: { courseName: 'Harbour Studies', courseCode: 'HBR 101' },
};

describe('the unsaved mark follows only what the user does', () => {
  let desktop;
  let app;

  afterEach(async () => {
    await app?.quit();
    app = undefined;
    await desktop?.stop();
    desktop = undefined;
  });

  const dataFile = (...parts) => path.join(desktop.home.documents, 'ScoreHarbour', ...parts);
  const workspace = () => readJsonFile(dataFile('Current Work', 'workspace.json'));

  async function changeSettings(changes) {
    const file = dataFile('Settings', 'settings.json');
    await writeFile(file, JSON.stringify({ ...(await readJsonFile(file)), ...changes }, null, 2));
  }

  // The title the desktop shows for the program's one window.
  async function shownTitle() {
    const [id] = await findWindows(desktop, `${APP}$`);
    return id === undefined ? null : windowTitle(desktop, id);
  }

  async function titleBecomes(expected, when = '') {
    let seen;
    await eventually(async () => (seen = await shownTitle()) === expected, { what: `the title "${expected}"${when}`, seen: () => seen });
  }

  const pendingBoxes = async () => (await app.page.call('test_dialog_log')).filter((entry) => !('answer' in entry) && entry.waits !== false);

  // File > New: the page loads again without a question; a question fails the test (answered Cancel, so nothing is lost).
  async function newAsksNothing() {
    await app.page.markPage();
    const chosen = app.page.call('test_menu_activate', { id: 'file.new' }).catch(() => true);
    const boxes = await eventually(async () => {
      const pending = await pendingBoxes().catch(() => []);
      if (pending.length > 0) return pending;
      return (await app.page.isNewPage()) ? [] : null;
    }, { what: 'the new session or a question' });
    for (const box of boxes) if (box.type === 'choose') await app.page.answerNextBox('choose', 2);
    assert.deepEqual(boxes.map((box) => box.message), [], 'File > New asked nothing');
    assert.equal(await chosen, true);
  }

  // File > Open: the file chooser comes without a question first; it is cancelled, so the session stays.
  async function openAsksNothing() {
    await app.page.chooseMenuItem('file.open');
    const [box] = await eventually(async () => {
      const pending = await pendingBoxes();
      return pending.length > 0 ? pending : null;
    }, { what: 'the file chooser or a question' });
    await app.page.answerNextBox(box.type, box.type === 'choose' ? 2 : null);
    assert.equal(box.type, 'open', `File > Open asked first: ${box.message}`);
  }

  // The session's class list and grade book, as the workspace file holds them, once both are in.
  const projectDataLoaded = () =>
    eventually(async () => {
      const saved = await workspace();
      return (saved?.classList?.students?.length ?? 0) > 0 && saved?.gradeBook?.students?.length === 2;
    }, { what: 'the class list and the grade book in the workspace' });

  const sessionStrip = () => app.page.text('.qz-home-session-meta');

  // A project folder, set up by the program at a first start, that then gets a class list and a grade book.
  async function startInProjectWithData(settings) {
    const project = path.join(desktop.home.documents, 'Harbour Studies');
    app = await launchInProject(desktop, project);
    await exitApp(app);
    await copyFile(CLASS_LIST, path.join(project, 'Class Lists', 'Harbour Studies.xlsx'));
    await writeFile(path.join(project, 'Gradebooks', 'Harbour Studies.json'), JSON.stringify(GRADE_BOOK, null, 2));
    await changeSettings(settings);
    app = await launchShown(desktop);
  }

  // The start prompt holds the project's data back until it is closed, by the user's click.
  const starts = [
    ['straight on Home', {}, async () => {}],
    ['after "Not now" on the start prompt', { 'scoreharbour.showStartPrompt': 'true' }, () => app.page.clickText('button', 'Not now')],
  ];
  for (const [how, settings, pastStart] of starts) {
    test(`a session the program fills from the project, ${how}, is clean, before and after File > New`, async () => {
      desktop = await startDesktop();
      await startInProjectWithData(settings);
      await pastStart();
      await projectDataLoaded();
      await titleBecomes(`Untitled${APP}`);
      assert.doesNotMatch(await sessionStrip(), /Unsaved changes/);
      await newAsksNothing();

      // The new session is empty in the same project: the program fills it again, and it stays clean.
      await projectDataLoaded();
      await titleBecomes(`Untitled${APP}`);
      assert.doesNotMatch(await sessionStrip(), /Unsaved changes/);
      await openAsksNothing();
      assert.equal(await shownTitle(), `Untitled${APP}`);
    });
  }

  test('a saved document closed cleanly starts empty and clean, at the first start after it and at the second', async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    app = await launchShown(desktop);
    const file = path.join(desktop.home.documents, 'A1 - Harbour - v001.scoreharbour');
    await app.page.chooseMenuItem('file.saveAs');
    await app.page.answerNextBox('save', file);
    await titleBecomes(`A1 - Harbour - v001${APP}`);
    await eventually(async () => (await readJsonFile(dataFile('Settings', 'settings.json')))?.['scoreharbour.currentDocument']?.includes('Harbour'), {
      what: 'the document remembered in the settings',
    });
    await exitApp(app);

    for (const start of ['first', 'second']) {
      app = await launchShown(desktop);
      await titleBecomes(`Untitled${APP}`, ` at the ${start} start`);
      assert.doesNotMatch(await sessionStrip(), /Unsaved changes/, `the ${start} start`);
      await openAsksNothing();
      await exitApp(app);
      app = undefined;
    }
  });
});
