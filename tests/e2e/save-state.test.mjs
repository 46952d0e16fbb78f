// Whether the session counts as saved, what the document and the workspace
// hold across a quit and a new start, and what each student's page keeps:
// faults once seen in the real application, each on a session of five
// students imported and batch grading started in the Class Manager.
import assert from 'node:assert/strict';
import { after, afterEach, describe, test } from 'node:test';
import { eventually, readJsonFile, skipStartScreens, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';
import { DOCUMENT_NAME, Grader, NO_SYNC, OPTION_TEXT, STUDENTS, held, markOf, readDocumentSession, readSetting, statusOf, titleOf } from './grading-session.mjs';

const [ANA, BEN, CY] = STUDENTS;
const CLEAN = titleOf(DOCUMENT_NAME, false);
const DIRTY = titleOf(DOCUMENT_NAME, true);

// Each case in a home of its own: what one start leaves in the settings is the next start's.
async function freshGrader({ windowManager } = {}) {
  const desktop = await startDesktop();
  const grader = new Grader(desktop);
  try {
    await skipStartScreens(desktop);
    await windowManager?.(desktop);
    await grader.start();
    await grader.openFreshSession();
    return grader;
  } catch (error) {
    await grader.stop();
    await desktop.stop().catch(() => {});
    throw error;
  }
}

async function stopGrader(grader) {
  if (grader === undefined) return;
  await grader.stop();
  await grader.desktop.stop();
}

// The workspace once its autosave holds what `holds` asks and then holds still.
async function settledWorkspace(grader, holds, what) {
  await eventually(async () => holds(await readJsonFile(grader.files.workspace)), { what });
  return held(() => readJsonFile(grader.files.workspace), 'the workspace');
}

// Saved for the first time: Save As answered with the document's path.
async function saveAs(grader) {
  await grader.save({ expectChooser: true });
  await grader.titleBecomes(CLEAN, 'right after the save');
}

describe('a saved session that was not changed', () => {
  let grader;

  afterEach(async () => {
    await stopGrader(grader);
    grader = undefined;
  });

  for (const how of ['exit', 'close']) {
    test(`quit by ${how === 'exit' ? 'File > Exit' : 'the close box'}, started again: a clean title, no "Unsaved changes" on Home, Open Recent asks nothing`, async () => {
      grader = await freshGrader();
      await grader.chooseLevel('thesis', 'pro');
      await settledWorkspace(grader, (work) => work?.drafts?.[ANA.id]?.rubricGrading?.thesis?.selectedLevel === 'pro', "Ana's draft");
      await saveAs(grader);
      await grader.quit(how);

      // All three are looked at, so a failure names each that went wrong.
      await grader.start();
      const faults = [];
      const title = await grader.cleanTitle();
      if (title.startsWith('*')) faults.push(`the title on the new start is "${title}"`);
      const home = await grader.homeSaveState();
      if (/Unsaved changes/.test(home)) faults.push(`Home says "${home}"`);
      const question = await grader.openRecent();
      if (question !== null) faults.push(`Open Recent of the saved document asked: "${question}"`);
      assert.deepEqual(faults, []);
      await grader.titleBecomes(CLEAN, 'after Open Recent');
      const work = await settledWorkspace(grader, (work) => statusOf(work, ANA.id) === 'draft', 'the opened document in the workspace');
      assert.equal(work.drafts[ANA.id].rubricGrading.thesis.selectedLevel, 'pro');
    });
  }
});

describe('a change after Open Recent, then the close box', () => {
  let grader;

  after(async () => {
    await stopGrader(grader);
  });

  test('the next start shows it as unsaved; the document does not hold it; the settings keep the saved state', async () => {
    grader = await freshGrader();
    await grader.showPage('gradebook');
    await saveAs(grader);
    await grader.recentListed();
    // A mark given and then thrown away by reopening the document: its going shows the document is open again.
    await grader.typeMark(ANA.id, 'quiz', 4);
    await grader.titleBecomes(DIRTY, 'after a mark');
    await grader.page.chooseMenuItem('file.recent.0');
    const { request } = await grader.page.nextBox('choose');
    assert.match(request.message, /before opening another file/);
    await grader.page.answerNextBox('choose', request.buttons.indexOf("Don't Save"));
    await eventually(async () => (await grader.page.text(`${grader.cellSelector(ANA.id, 'quiz')} .gradebook-no-mark`)) === '-', { what: 'the thrown-away mark to go' });

    await grader.typeMark(BEN.id, 'quiz', 7);
    await grader.quit('close');

    // Each is looked at, so a failure names all that went wrong.
    const faults = [];
    const document = await readDocumentSession(grader.files.document);
    const kept = [ANA, BEN].filter((student) => markOf(document, student.id, 'quiz') !== null).map((student) => student.name);
    if (kept.length > 0) faults.push(`the document holds the marks of ${kept.join(', ')}, given after it was saved`);
    const current = await readSetting(grader.files.settings, 'scoreharbour.currentDocument');
    if (current?.path !== grader.files.document) faults.push(`the current document in settings.json is ${JSON.stringify(current?.path)}`);
    if (current?.baseline === null) faults.push('the current document in settings.json has baseline null');

    await grader.start();
    const title = await grader.dirtyTitle();
    if (title !== DIRTY) faults.push(`the title on the next start is "${title}"`);
    const work = await settledWorkspace(grader, (work) => work !== null, 'the restored workspace');
    if (markOf(work, BEN.id, 'quiz') !== 7) faults.push(`the next start's session has ${markOf(work, BEN.id, 'quiz')} for Ben in Quiz 1, not the 7 typed`);
    assert.deepEqual(faults, []);
  });
});

describe('"N/A - Do not sync to a project" and Finalize in the Class Manager', () => {
  let grader;

  after(async () => {
    await stopGrader(grader);
  });

  // The option the selector shows once it holds still.
  const columnShown = async () => {
    await grader.showGradingTool();
    return held(() => grader.shownColumn(), 'the Grade Book Project selector');
  };

  test('the grade book gets no mark, and N/A is still chosen after a new start and after File > Open of the document', async () => {
    grader = await freshGrader();
    await grader.chooseLevel('thesis', 'exc');
    await grader.chooseColumn(NO_SYNC);
    await settledWorkspace(grader, (work) => statusOf(work, ANA.id) === 'draft', "Ana's draft");
    await grader.finalizeInClassManager(ANA.id);

    // Each is looked at, so a failure names all that went wrong.
    const faults = [];
    const work = await settledWorkspace(grader, (work) => statusOf(work, ANA.id) === 'final', "Ana's final grade");
    for (const column of ['quiz', 'essay']) {
      const mark = markOf(work, ANA.id, column);
      if (mark !== null) faults.push(`the grade book got ${mark} for Ana in ${OPTION_TEXT[column]}`);
    }
    const shownAfter = async (why) => {
      const shown = await columnShown();
      if (shown !== NO_SYNC) faults.push(`the selector shows "${OPTION_TEXT[shown] ?? shown}" ${why}`);
    };

    await grader.quit('exit');
    await grader.start();
    await shownAfter('after a new start');

    await saveAs(grader);
    await grader.quit('exit');
    await grader.start();
    await grader.openFile(grader.files.document);
    await shownAfter('after File > Open of the saved document');
    assert.deepEqual(faults, []);
  });
});

describe('a video address typed and not added', () => {
  let grader;

  after(async () => {
    await stopGrader(grader);
  });

  test('is not in the field on the next student\'s page, however the page moves on', async () => {
    grader = await freshGrader();
    const ways = [
      { how: 'Next in the header', to: BEN, move: () => grader.move('header', 1) },
      { how: 'Finalize & Next', to: CY, move: () => grader.finalizeAndNext() },
      { how: 'Edit in the Class Manager', to: ANA, move: () => grader.openFromClassManager(ANA.id) },
    ];
    const faults = [];
    for (const [index, way] of ways.entries()) {
      const address = `https://video.example/feedback-${index + 1}`;
      await grader.showGradingTool();
      await grader.typeVideo(address, false);
      await way.move();
      await grader.studentShown(way.to.name);
      const left = await held(() => grader.videoFieldText(), 'the video address field');
      if (left === address) faults.push(`after ${way.how}, ${way.to.name}'s page has the address typed on the page before`);
    }
    assert.deepEqual(faults, []);
  });
});

describe('the larger comment editor open while another page is chosen', () => {
  let grader;
  let manager;

  // The application first, then what it may have woken on the desktop's bus, then the desktop.
  afterEach(async () => {
    await grader?.stop();
    manager?.stop();
    manager = undefined;
    if (grader !== undefined) {
      await stopBusServices(grader.desktop);
      await grader.desktop.stop();
    }
    grader = undefined;
  });

  for (const how of ['menu', 'keys']) {
    test(`View > Class Manager by ${how === 'menu' ? 'the menu' : 'Ctrl+7'}: the Class Manager takes a press`, async () => {
      // Ctrl+7 goes through the window manager's focus.
      grader = await freshGrader({ windowManager: (desktop) => startWindowManager(desktop).then((started) => (manager = started)) });
      await grader.chooseLevel('thesis', 'pro');
      await grader.page.click('section[data-criterion="thesis"] .qz-comment-expand');
      await grader.page.find('[role="dialog"][aria-label="Feedback for Thesis"]');

      if (how === 'menu') await grader.page.chooseMenuItem('view.tab.class-manager');
      else await grader.pressKeys('ctrl+7');
      await eventually(async () => (await grader.activePage()) === 'class-manager', { what: 'the Class Manager chosen' });

      const toggle = await grader.page.find('.cm-overview .cm-toggle');
      assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
      let pressed = null;
      try {
        await grader.page.press(toggle);
      } catch (error) {
        pressed = `${error.name} ${error.message.split('\n')[0]}`.trim();
      }
      const open = await held(() => grader.page.script(
        'return document.querySelector(".cm-overview .cm-toggle")?.getAttribute("aria-expanded") ?? null'), 'the course details');
      assert.equal(open, 'true', `"Show course details" on the Class Manager did nothing${pressed === null ? '' : ` (the press: ${pressed})`}`);
    });
  }
});
