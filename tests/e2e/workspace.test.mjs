// The application root and the rubric library in the real application: a
// rubric in the session reaches the project's Rubrics folder, and closing the
// window finishes the pending saves before the window goes, so the next start
// boots with them.
import assert from 'node:assert/strict';
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { eventually, launchShown, readJsonFile, startDesktop, waitUntilClosed } from './harness.mjs';

const LIBRARY_KEY = 'scoreharbour.rubricLibrary';

async function readText(file) {
  try {
    return await readFile(file, 'utf8');
  } catch {
    return null;
  }
}

// A fictional rubric in the shared shape; `criteria` are [name, points, strength].
function makeRubric(title, criteria) {
  return {
    assignmentInfo: { title, description: `${title}: marking guide`, totalPoints: criteria.reduce((sum, [, points]) => sum + points, 0) },
    rubricLevels: [
      { level: 'developing', name: 'Developing', multiplier: 0.55 },
      { level: 'exceptional', name: 'Exceptional', multiplier: 1 },
    ],
    overallAchievementLevels: [],
    groups: [],
    criteria: criteria.map(([name, maxPoints, strength], index) => ({
      id: `c${index + 1}`,
      name,
      maxPoints,
      levels: {
        developing: { pointRange: `0-${maxPoints / 2}`, description: `${name} is partly shown` },
        exceptional: { pointRange: `${maxPoints / 2}-${maxPoints}`, description: `${name} is shown throughout` },
      },
      feedbackLibrary: { strengths: [strength], improvements: [], general: [] },
    })),
    scoringMode: 'levelPoints',
  };
}

// Calls a command in the page whose answer may be lost because it ends in
// the window going. `clickFirst` names an element clicked in the same script,
// so that its change is as fresh as can be when the command runs.
async function invokeClosing(app, command, args, { clickFirst = null } = {}) {
  const answer = await app.page.asyncScript(
    `const [clickFirst, command, args, done] = arguments;
     if (clickFirst !== null) document.querySelector(clickFirst).click();
     window.__SCOREHARBOUR__.invoke(command, args).then(
       () => done({ ok: true }), (error) => done({ ok: false, error: String(error) }));`,
    clickFirst, command, args,
  ).catch(() => null);
  if (answer !== null) assert.equal(answer.ok, true, `${command}: ${answer.error}`);
}

// Closes the window as the user does: its close button or File > Exit.
async function closeWindow(app, how, options) {
  if (how === 'file.exit') await invokeClosing(app, 'test_menu_activate', { id: 'file.exit' }, options);
  else await invokeClosing(app, 'test_request_close', {}, options);
  await waitUntilClosed(app);
}

describe('the workspace and the rubric library in the running application', () => {
  let desktop;
  let app;
  let dataFolder;
  let settingsFile;
  let workspaceFile;

  before(async () => {
    desktop = await startDesktop();
    dataFolder = path.join(desktop.home.documents, 'ScoreHarbour');
    settingsFile = path.join(dataFolder, 'Settings', 'settings.json');
    workspaceFile = path.join(dataFolder, 'Current Work', 'workspace.json');
  });

  const sessionCard = () => app.driver.findElement(By.css('.qz-session-card'));
  const shownName = () => app.page.script('return document.querySelector(".qz-session-name")?.textContent ?? null');
  const nameField = () => app.driver.findElement(By.xpath('//label[contains(., "Session name")]/input'));
  const collapsed = () => app.page.script('return document.documentElement.classList.contains("sidebar-collapsed")');

  // Types a new session name into the session card's panel, as the user does.
  async function typeSessionName(name) {
    await sessionCard().click();
    const field = await nameField();
    await app.page.replaceText(field, name);
  }

  // A test that failed half-way leaves its window; the next one starts afresh.
  afterEach(async () => {
    await app?.quit();
    app = undefined;
  });

  after(async () => {
    await desktop?.stop();
  });

  test('a rubric opened into the session of a project is mirrored into its Rubrics folder under a free name', async () => {
    const project = path.join(desktop.home.documents, 'Chemistry 110');
    const rubrics = path.join(project, 'Rubrics');
    await mkdir(project, { recursive: true });

    // First start: the folder becomes a project, and a colleague's rubric of
    // the same title already lies in its Rubrics folder.
    app = await launchShown(desktop);
    await app.page.call('make_project_folder', { path: project });
    const colleagues = `${JSON.stringify(makeRubric('Lab Safety', [['Goggles worn', 5, 'Always wore goggles']]), null, 2)}\n`;
    await writeFile(path.join(rubrics, 'Lab Safety.json'), colleagues);
    await closeWindow(app, 'file.exit');
    app = undefined;

    // The user's settings then hold the project and a library rubric of it
    // that has not been written into the folder yet.
    const libraryId = 'rubric-m4x2k9p1-e2eab';
    const stored = makeRubric('Lab Safety', [['Goggles worn', 5, 'Always wore goggles']]);
    stored.assignmentInfo.description = 'First draft';
    const settings = (await readJsonFile(settingsFile)) ?? {};
    Object.assign(settings, {
      'scoreharbour.projectFolder': project,
      'scoreharbour.recentProjectFolders': JSON.stringify([project]),
      'scoreharbour.tutorialSeen': 'true',
      'scoreharbour.showStartPrompt': 'false',
      [LIBRARY_KEY]: JSON.stringify({
        version: 1,
        items: [{
          id: libraryId,
          name: 'Lab Safety',
          status: 'draft',
          createdAt: '2026-01-12T09:00:00.000Z',
          updatedAt: '2026-01-12T09:00:00.000Z',
          rubric: stored,
          project,
        }],
      }),
    });
    await mkdir(path.dirname(settingsFile), { recursive: true });
    await writeFile(settingsFile, JSON.stringify(settings, null, 2));

    app = await launchShown(desktop);
    const library = async () => {
      const read = await app.page.call('read_settings');
      return JSON.parse(read[LIBRARY_KEY] ?? '{"items":[]}').items;
    };
    // The start scan takes the colleague's file in as a library rubric of its own.
    const colleaguesPath = path.join(rubrics, 'Lab Safety.json');
    await eventually(async () => (await library()).some((item) => item.sourcePath === colleaguesPath), {
      what: 'the folder sync to take in the existing rubric file',
    });

    // File > Open of a session saved while its rubric was linked to that library rubric, and edited since.
    const edited = makeRubric('Lab Safety', [
      ['Goggles worn', 5, 'Always wore goggles'],
      ['Spills reported', 3, 'Reported the spill at once'],
    ]);
    const document = path.join(desktop.home.documents, 'A2 - Lab Safety.scoreharbour');
    await writeFile(document, JSON.stringify({
      format: 'ScoreHarbour',
      formatVersion: 1,
      savedAt: '2026-01-14T15:30:00.000Z',
      session: { rubric: { ...edited, libraryId }, assignmentLetter: 'A', assignmentNumber: 2, sessionName: 'Lab Safety', sessionVersion: '001', activeTab: 'home' },
    }, null, 2));
    await app.page.call('test_dialog_script', { answers: [document] });
    await app.page.chooseMenuItem('file.open');

    const mirrorPath = path.join(rubrics, 'Lab Safety (2).json');
    const expected = (rubric) => JSON.stringify(rubric, null, 2);
    await eventually(async () => (await readText(mirrorPath)) === expected(edited), {
      what: 'the rubric file in the project',
    });
    assert.equal(await readFile(colleaguesPath, 'utf8'), colleagues, 'the file already there is left as it was');

    const mirrored = await eventually(async () => (await library()).find((item) => item.id === libraryId && item.sourcePath === mirrorPath), {
      what: 'the library rubric to name its file',
    });
    assert.deepEqual(mirrored.rubric, edited);
    assert.equal(mirrored.name, 'Lab Safety');
    assert.equal(mirrored.project, project);
    assert.equal(typeof mirrored.sourceModified, 'number');
    // The session keeps its link; only files are written without it.
    await eventually(async () => (await readJsonFile(workspaceFile))?.rubric?.libraryId === libraryId, {
      what: 'the workspace to hold the linked rubric',
    });

    // A later change of the session's rubric goes into the same file; no third copy.
    const revised = makeRubric('Lab Safety', [
      ['Goggles worn', 4, 'Always wore goggles'],
      ['Spills reported', 4, 'Reported the spill at once'],
    ]);
    const sessionJson = path.join(desktop.home.documents, 'lab-safety-session.json');
    await writeFile(sessionJson, JSON.stringify({ rubric: { ...revised, libraryId } }));
    await app.page.call('test_dialog_script', { answers: [sessionJson] });
    await app.page.chooseMenuItem('file.importJson');
    await eventually(async () => (await readText(mirrorPath)) === expected(revised), {
      what: 'the rubric file to take the change',
    });
    const scan = await app.page.call('scan_project_folder', { path: project });
    assert.deepEqual(scan.rubrics.map((file) => file.fileName).sort(), ['Lab Safety (2).json', 'Lab Safety.json']);
    assert.deepEqual((await app.page.call('test_dialog_log')).map((entry) => entry.type), ['open', 'open'],
      'no box was shown besides the two file choosers');

    await closeWindow(app, 'test_request_close');
    app = undefined;
  });

  test('closing the window writes a pending change of the session and the settings first; the next start boots with it', async () => {
    // Each round: type a session name and flip the sidebar just before
    // closing, inside the workspace save's 1 s and the settings' 300 ms.
    const rounds = [
      { name: 'Week 3 Titration', close: 'test_request_close', collapsed: true },
      { name: 'Week 4 Buffers', close: 'file.exit', collapsed: false },
    ];
    let previous = null;
    for (const round of rounds) {
      app = await launchShown(desktop);
      if (previous !== null) {
        // The root booted with the workspace and the settings the last close wrote.
        await eventually(async () => (await collapsed()) === previous.collapsed, { what: 'the restored sidebar' });
        await sessionCard().click();
        await eventually(async () => (await nameField().getAttribute('value')) === previous.name, {
          what: `the restored session "${previous.name}"`,
        });
        await sessionCard().click();
      }

      assert.notEqual(await collapsed(), round.collapsed);
      await typeSessionName(round.name);
      await closeWindow(app, round.close, { clickFirst: '.qz-sidebar-toggle' });
      app = undefined;

      const saved = await readJsonFile(workspaceFile);
      assert.equal(saved?.sessionName, round.name, `${round.close}: the workspace holds the name typed just before closing`);
      const settings = await readJsonFile(settingsFile);
      assert.equal(settings?.['scoreharbour.sidebarCollapsed'], String(round.collapsed), `${round.close}: the settings were written too`);
      previous = round;
    }

    app = await launchShown(desktop);
    await eventually(async () => (await shownName()) === previous.name, { what: `the restored session "${previous.name}"` });
    assert.equal(await collapsed(), false);
  });

  test('when the work cannot be saved, closing asks "Close anyway?": Cancel keeps the window and the session, OK lets it go', async () => {
    // A workspace that cannot be read turns saving off for the run.
    await rm(workspaceFile, { force: true });
    await mkdir(workspaceFile, { recursive: true });
    app = await launchShown(desktop);
    const dialogs = () => app.page.call('test_dialog_log');
    const waitForBox = (type, count) => eventually(async () => {
      const boxes = (await dialogs()).map((box, index) => ({ ...box, index })).filter((box) => box.type === type);
      return boxes.length >= count ? boxes[count - 1] : null;
    }, { what: `${type} box ${count}` });

    const told = await waitForBox('message', 1);
    assert.match(told.message, /^Your saved work could not be loaded, so saving is turned off this time to protect it\.\n./);
    await app.page.answerBox(told.index, null);

    await typeSessionName('Week 5 Kinetics');
    await app.page.call('test_request_close');
    const asked = await waitForBox('confirm', 1);
    assert.equal(asked.message,
      'ScoreHarbour could not save your latest changes:\nSaving is turned off because your saved work could not be read.\n\nClose anyway?');
    assert.equal(asked.kind, 'warning');
    await app.page.answerBox(asked.index, false);

    // Cancel: the same window and session take the next close request, which asks again.
    await eventually(async () => {
      try {
        return (await shownName()) === 'Week 5 Kinetics';
      } catch {
        return assert.fail('Cancel let the window go');
      }
    }, { what: 'the session to stay' });
    await app.page.call('test_request_close');
    const askedAgain = await waitForBox('confirm', 2);
    assert.equal(askedAgain.message, asked.message);
    assert.equal(await app.page.isWindowVisible(), true);
    // OK: the window goes.
    await invokeClosing(app, 'test_dialog_answer', { index: askedAgain.index, answer: true });
    await waitUntilClosed(app);
  });
});
