// What belongs to a student or a session ends with it, in the real window:
// words typed in the larger editor for Ana stay Ana's when Cy is picked in the
// Class Manager meanwhile (Ctrl+7, Cy's Edit, Ctrl+8), and the editor does not
// stand over Cy; the editor's Image box goes with the editor when another page
// is shown, and a picture given while the editor is there is kept; a file
// opened closes the box the old session had open. What is kept is read from
// the saved document and the workspace, from outside the page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { Key } from 'selenium-webdriver';
import { eventually, readJsonFile, skipStartScreens, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';
import { Grader, STUDENTS, held, readDocumentSession } from './grading-session.mjs';

const ANA = 'For Ana only';
const CY = 'For Cy only';
const PICTURE = 'https://example.edu/cy-thesis.png';
const THESIS = 'section[data-criterion="thesis"]';
const EDITOR = '.qz-expanded-editor';
const BOX = '.win-dialog-input';

// Each student's saved grades as text: a word there is on that student.
const gradesOf = (session, id) => JSON.stringify([session?.drafts?.[id] ?? null, session?.finalGrades?.[id] ?? null]);

// The students whose saved grades hold `words`.
const holding = (session, words) => STUDENTS.map(({ id }) => id).filter((id) => gradesOf(session, id).includes(words));

describe('what belongs to a student or a session ends with it', () => {
  let desktop;
  let manager;
  let grader;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    // The page keys go through the window manager's focus.
    manager = await startWindowManager(desktop);
    grader = new Grader(desktop);
    await grader.start();
    await grader.openFreshSession();
  });

  after(async () => {
    await grader?.stop();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  const page = () => grader.page;
  const shown = (css) => page().script('return document.querySelector(arguments[0]) !== null', css);
  const inertAnywhere = () => page().script('return document.querySelector("[inert]") !== null');

  async function openLargerEditor() {
    await grader.criterionCard('thesis');
    await page().click(`${THESIS} .qz-comment-expand`);
    return page().find(`${EDITOR} .ProseMirror`);
  }

  async function typeInLargerEditor(words) {
    const box = await openLargerEditor();
    await box.sendKeys(words);
    await eventually(async () => (await page().text(`${EDITOR} .ProseMirror`))?.includes(words), { what: `"${words}" in the larger editor` });
  }

  async function askImage() {
    await page().click(`${EDITOR} button[aria-label="Add Image"]`);
    const field = await page().find(BOX);
    await field.sendKeys(PICTURE);
    return field;
  }

  // The student the Grading Tool shows, by id.
  async function shownStudent() {
    const name = await grader.shownStudent();
    return STUDENTS.find((student) => student.name === name).id;
  }

  // File > Save; the first save asks where.
  let saved = false;
  async function save() {
    await grader.save({ expectChooser: !saved });
    saved = true;
  }

  // The document saved and the workspace, once each holds `check`.
  async function savedFiles(check, what) {
    const files = {};
    for (const [name, read] of [['document', () => readDocumentSession(grader.files.document)], ['workspace', () => readJsonFile(grader.files.workspace)]]) {
      await eventually(async () => check(await read()), { what: `${what} in the ${name}`, seen: async () => JSON.stringify(await read())?.slice(0, 600) });
      files[name] = await held(read, `the ${name}`);
    }
    return files;
  }

  test('words typed for Ana in the larger editor stay Ana\'s when Cy is picked in the Class Manager meanwhile, and the editor does not stand over Cy', async () => {
    await grader.chooseLevel('thesis', 'exc');
    await typeInLargerEditor(ANA);

    await grader.pressKeys('ctrl+7');
    await eventually(async () => (await grader.activePage()) === 'class-manager', { what: 'the Class Manager' });
    await grader.openFromClassManager('s3');
    await grader.pressKeys('ctrl+8');
    await eventually(async () => (await grader.activePage()) === 'grading-tool', { what: 'the Grading Tool' });
    await grader.studentShown('Cy Park');
    // Cy's page, taking clicks: no editor of Ana's over it.
    assert.equal(await held(() => shown(EDITOR), 'the larger editor'), false, 'the larger editor opened for Ana stands over Cy');
    assert.equal(await inertAnywhere(), false);

    // Cy's own editor, typed into and saved.
    await grader.chooseLevel('thesis', 'exc');
    await typeInLargerEditor(CY);
    await page().clickText('button', 'Save & Close', `//div[contains(@class, "qz-expanded-editor")]`);
    await eventually(async () => (await page().text(`${THESIS} .qz-comment-content`))?.includes(CY), { what: 'Cy\'s comment on the page' });
    assert.equal((await page().text(`${THESIS} .qz-comment-content`)).includes(ANA), false);

    await save();
    const files = await savedFiles((session) => holding(session, ANA).length > 0 && holding(session, CY).length > 0, 'both comments');
    for (const [name, session] of Object.entries(files)) {
      assert.deepEqual(holding(session, ANA), ['s1'], `the ${name}: the students holding Ana's words`);
      assert.deepEqual(holding(session, CY), ['s3'], `the ${name}: the students holding Cy's words`);
    }
  });

  test('the larger editor\'s Image box goes with the editor when another page is shown; given while the editor is there, the picture is kept', async () => {
    const student = await shownStudent();
    await grader.chooseLevel('thesis', 'exc');
    await openLargerEditor();
    await askImage();

    // The window's menu works while the box is open: the Grading Tool is hidden, its editor with it.
    await grader.pressKeys('ctrl+7');
    await eventually(async () => (await grader.activePage()) === 'class-manager', { what: 'the Class Manager' });
    await eventually(async () => !(await shown(BOX)), { what: 'the Image box to close with its editor' });
    assert.equal(await inertAnywhere(), false);
    // The page shown takes a person's click.
    await grader.showPage('gradebook');

    await grader.pressKeys('ctrl+8');
    await eventually(async () => (await grader.activePage()) === 'grading-tool', { what: 'the Grading Tool' });
    await page().find(`${EDITOR} .ProseMirror`);
    assert.equal(await shown(`${EDITOR} img`), false, 'no picture from the box that closed');
    const field = await askImage();
    await field.sendKeys(Key.ENTER);
    await eventually(async () => (await page().script(`return document.querySelector('${EDITOR} img')?.getAttribute('src') ?? null`)) === PICTURE, { what: 'the picture in the editor' });
    await page().clickText('button', 'Save & Close', `//div[contains(@class, "qz-expanded-editor")]`);

    await save();
    const files = await savedFiles((session) => holding(session, PICTURE).length > 0, 'the picture');
    for (const [name, session] of Object.entries(files)) assert.deepEqual(holding(session, PICTURE), [student], `the ${name}: the students holding the picture`);
  });

  test('a file opened while the Image box is open closes it: the box of the old session does not stand over the new one', async () => {
    if (!saved) await save();
    const name = await grader.shownStudent();
    await grader.chooseLevel('thesis', 'exc');
    await openLargerEditor();
    await askImage();

    const before = (await page().call('test_dialog_log')).length;
    await page().chooseMenuItem('file.open');
    for (;;) {
      const { index, request } = await eventually(async () => {
        const log = await page().call('test_dialog_log');
        const at = log.findIndex((entry, place) => place >= before && !('answer' in entry) && entry.waits !== false);
        return at < 0 ? null : { index: at, request: log[at] };
      }, { what: 'the open chooser' });
      if (request.type === 'open') {
        await page().answerBox(index, grader.files.document);
        break;
      }
      assert.equal(request.type, 'choose', JSON.stringify(request));
      await page().answerBox(index, request.buttons.indexOf("Don't Save"));
    }
    await eventually(async () => (await page().text('.qz-grading-name')) === name && !(await shown(EDITOR)), { what: 'the opened session shown' });
    assert.equal(await held(() => shown(BOX), 'the Image box'), false, 'the old session\'s Image box stands over the new one');
    assert.equal(await inertAnywhere(), false);
    await grader.showPage('home');
  });
});
