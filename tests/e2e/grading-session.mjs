// A batch grading session of five fictional students in the real application,
// driven like a user, and what its files hold, read from outside the page:
// shared by the random grading sequence and the save-state cases.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { eventually, exitApp, findWindows, launchShown, pressKeys, readJsonFile, steady, waitUntilClosed, windowTitle } from './harness.mjs';

export const STUDENTS = [
  { id: 's1', name: 'Ana Diaz', email: 'ana@college.example' },
  { id: 's2', name: 'Ben Ode', email: 'ben@college.example' },
  { id: 's3', name: 'Cy Park', email: 'cy@college.example' },
  { id: 's4', name: 'Di Lund', email: 'di@college.example' },
  { id: 's5', name: 'Ed Moss', email: 'ed@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));

// Whole points on a criterion of 10: Developing 5, Proficient 8, Excellent 10.
export const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.5, color: '#f59e0b', points: 5 },
  { level: 'pro', name: 'Proficient', multiplier: 0.8, color: '#3b82f6', points: 8 },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981', points: 10 },
];
export const CRITERIA = ['thesis', 'style'];
export const levelPoints = (key) => LEVELS.find((level) => level.level === key).points;

const CLASS_LIST = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', instructor: 'R. Vega', term: 'Fall' },
  fileName: 'eng101.xlsx',
};
const criterion = (id) => ({
  id,
  name: id[0].toUpperCase() + id.slice(1),
  description: `The essay's ${id}.`,
  maxPoints: 10,
  levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name} ${id}.</p>` }])),
});
const RUBRIC = {
  assignmentInfo: { title: 'Essay 1', description: 'A short argumentative essay.', totalPoints: 20, passingThreshold: 60, weight: 20 },
  rubricLevels: LEVELS.map(({ points, ...level }) => level),
  criteria: CRITERIA.map(criterion),
};
// Two items; "Essay 1" is the assignment's name, so a grade finds it while no column is chosen.
export const COLUMNS = ['quiz', 'essay'];
const BOOK = {
  projects: [
    { id: 'quiz', name: 'Quiz 1', maxPoints: 10, weight: 30 },
    { id: 'essay', name: 'Essay 1', maxPoints: 20, weight: 70 },
  ],
  students: STUDENTS.map(({ id, name, email }) => ({ id, name, email })),
  grades: {},
  metadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree' },
};
// As the Class Manager leaves a session before grading starts.
const BEFORE_GRADING = { rubric: RUBRIC, classList: CLASS_LIST, gradeBook: BOOK, activeTab: 'class-manager' };

// The selector's options by their text; NO_SYNC names the one that writes nowhere.
export const NO_SYNC = 'na';
export const OPTION_TEXT = { na: 'N/A - Do not sync to a project', quiz: 'Quiz 1', essay: 'Essay 1' };
export const DOCUMENT_NAME = 'Essay grading';
export const APP = ' - ScoreHarbour';
export const titleOf = (name, dirty) => `${dirty ? '*' : ''}${name}${APP}`;

export function filesOf(desktop) {
  const data = path.join(desktop.home.documents, 'ScoreHarbour');
  return {
    workspace: path.join(data, 'Current Work', 'workspace.json'),
    settings: path.join(data, 'Settings', 'settings.json'),
    document: path.join(desktop.home.documents, `${DOCUMENT_NAME}.scoreharbour`),
    fixture: path.join(desktop.home.documents, 'eng101-before-grading.json'),
  };
}

// The document file's session, or null while there is none.
export async function readDocumentSession(file) {
  return (await readJsonFile(file))?.session ?? null;
}

// Settings hold JSON texts under their keys.
export async function readSetting(file, key) {
  const settings = await readJsonFile(file);
  const text = settings?.[key];
  if (typeof text !== 'string') return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

// The grade a student's page opens with: the final grade, unless a draft was saved after it.
export function recordOf(session, id) {
  const draft = session?.drafts?.[id] ?? null;
  const final = session?.finalGrades?.[id] ?? null;
  if (draft !== null && final !== null && Date.parse(draft.savedAt) > Date.parse(final.finalizedAt)) return draft;
  return final ?? draft;
}

export const statusOf = (session, id) => (session?.finalGrades?.[id] ? 'final' : session?.drafts?.[id] ? 'draft' : 'none');

// The points a grade-book cell shows, or null when it is empty.
export function markOf(session, id, column) {
  const entry = session?.gradeBook?.grades?.[id]?.[column];
  if (entry === null || entry === undefined || typeof entry.rawScore !== 'number') return null;
  return typeof entry.adjustedScore === 'number' ? entry.adjustedScore : entry.rawScore;
}

// What `read` gives once two reads in a row agree, also when that is empty or null.
export async function held(read, what) {
  return (await steady(async () => ({ value: await read() }), { what })).value;
}

// The id of the visible application window, once there is one.
export async function mainWindow(desktop) {
  const [id] = await eventually(async () => {
    const found = await findWindows(desktop, `${APP}$`);
    return found.length > 0 ? found : null;
  }, { what: 'the application window' });
  return id;
}

// Calls a command whose answer may be lost because the window goes.
async function invokeClosing(app, command, args) {
  await app.page.asyncScript(
    `const [command, args, done] = arguments;
     window.__SCOREHARBOUR__.invoke(command, args).then(() => done(), () => done());`,
    command, args,
  ).catch(() => null);
}

// One application at a time in a desktop, with the session's pages driven as a user does.
export class Grader {
  constructor(desktop) {
    this.desktop = desktop;
    this.files = filesOf(desktop);
    this.app = null;
    this.windowId = null;
  }

  get page() {
    return this.app.page;
  }

  async start() {
    this.app = await launchShown(this.desktop);
    this.windowId = await mainWindow(this.desktop);
  }

  // 'close' is the window's close box, 'exit' File > Exit.
  async quit(how) {
    if (how === 'exit') await exitApp(this.app);
    else {
      await invokeClosing(this.app, 'test_request_close', {});
      await waitUntilClosed(this.app);
    }
    this.app = null;
    this.windowId = null;
  }

  async stop() {
    await this.app?.quit();
    this.app = null;
  }

  title() {
    return windowTitle(this.desktop, this.windowId);
  }

  // The title once it is as `holds` asks and holds still, else the last title seen.
  async titleWhere(holds, what) {
    let seen;
    try {
      await eventually(async () => holds(seen = await this.title()), { what });
      seen = await this.settledTitle();
    } catch {
      // the caller names the title it kept
    }
    return seen;
  }

  // Waits until the title is `expected` and stays so; fails naming the title it kept.
  async titleBecomes(expected, why = '') {
    const seen = await this.titleWhere((title) => title === expected, `the title "${expected}"`);
    assert.equal(seen, expected, `the window title${why === '' ? '' : ` ${why}`}`);
  }

  cleanTitle() {
    return this.titleWhere((title) => !title.startsWith('*'), 'a title without "*"');
  }

  dirtyTitle() {
    return this.titleWhere((title) => title.startsWith('*'), 'a title with "*"');
  }

  // The title once two reads in a row agree.
  async settledTitle() {
    return held(() => this.title(), 'the title');
  }

  // Five students, a rubric and a grade book imported into the new session, batch grading
  // started at the first, graded in the Grid view. Imported, not opened: an opened file's
  // first moments count as its saved state.
  async openFreshSession() {
    await writeFile(this.files.fixture, JSON.stringify(BEFORE_GRADING));
    await this.page.chooseMenuItem('file.importJson');
    await this.page.answerNextBox('open', this.files.fixture);
    await this.page.clickText('button', 'Start batch grading');
    assert.match((await this.page.answerNextBox('message', null)).message, /Batch Grading Started!/);
    await this.studentShown(STUDENTS[0].name);
    await this.page.clickText('button', 'Grid', '//div[@aria-label="Criteria view"]');
    await eventually(async () => (await this.page.text('[aria-label="Criteria view"] .is-active'))?.trim() === 'Grid', { what: 'the Grid view' });
  }

  async activePage() {
    return this.page.script('return document.querySelector(".qz-nav-item.is-active")?.getAttribute("data-tour") ?? null');
  }

  // A page from the sidebar, once it is the one shown.
  async showPage(id) {
    if ((await this.activePage()) !== id) await this.page.click(`.qz-nav-item[data-tour="${id}"]`);
    await eventually(async () => (await this.activePage()) === id, { what: `the page ${id}` });
  }

  shownStudent() {
    return this.page.text('.qz-grading-name');
  }

  studentShown(name) {
    return eventually(async () => (await this.shownStudent()) === name, {
      what: `${name} in the Grading Tool`,
      seen: () => this.shownStudent(),
    });
  }

  // The Grading Tool with a rubric and its Grade Book Project selector drawn.
  async showGradingTool() {
    await this.showPage('grading-tool');
    await this.page.find('.qz-grading-column select');
  }

  // Previous or Next in the page's header, or in the batch card beside the criteria.
  async move(where, step) {
    await this.showGradingTool();
    if (where === 'header') await this.page.click(`.qz-grading-position button[aria-label="${step > 0 ? 'Next Student' : 'Previous Student'}"]`);
    else await this.page.clickText('button', step > 0 ? 'Next' : 'Previous', '//section[contains(@class, "qz-batch-card")]');
  }

  // A card's levels are drawn only near the window.
  async criterionCard(id) {
    await this.page.script('document.querySelector(`section[data-criterion="${arguments[0]}"]`)?.scrollIntoView({ block: "center" })', id);
    return `section[data-criterion="${id}"]`;
  }

  async chooseLevel(criterionId, levelKey) {
    const card = await this.criterionCard(criterionId);
    const index = LEVELS.findIndex((level) => level.level === levelKey);
    const button = await this.page.find(`${card} .qz-grid-levels button:nth-of-type(${index + 1})`);
    if ((await button.getAttribute('aria-checked')) !== 'true') await this.page.press(button);
    await eventually(async () => (await this.page.script(
      'return document.querySelector(arguments[0])?.getAttribute("aria-checked")', `${card} .qz-grid-levels button:nth-of-type(${index + 1})`)) === 'true',
    { what: `${levelKey} chosen on ${criterionId}` });
  }

  // The box becomes an editor when it is first pressed; the words go after what it holds.
  async typeComment(criterionId, words) {
    const card = await this.criterionCard(criterionId);
    await this.page.click(`${card} .qz-comment-content`);
    const box = await this.page.find(`${card} .ProseMirror`);
    // Apart: the driver keeps Control held for the rest of one call.
    await box.sendKeys(Key.chord(Key.CONTROL, Key.END));
    await box.sendKeys(` ${words}`);
    await eventually(async () => (await this.page.text(`${card} .ProseMirror`))?.includes(words), { what: `the comment ${words}` });
  }

  videoField() {
    return this.page.find('input[aria-label="Video address"]');
  }

  async videoFieldText() {
    return this.page.script('return document.querySelector(\'input[aria-label="Video address"]\')?.value ?? null');
  }

  // Types a video address, and presses Add Link when `add`.
  async typeVideo(address, add) {
    const field = await this.videoField();
    await this.page.replaceText(field, address);
    await eventually(async () => (await field.getAttribute('value')) === address, { what: 'the typed address' });
    if (!add) return;
    await this.page.clickText('button', 'Add Link', '//section[contains(@class, "qz-video-links")]');
    await eventually(async () => (await this.page.script(
      'return [...document.querySelectorAll(".qz-video-list li")].some((row) => row.textContent.includes(arguments[0]))', address)),
    { what: `the link ${address} in the list` });
  }

  async finalizeAndNext() {
    await this.showGradingTool();
    await this.page.click('.qz-grading-actions .qz-btn-primary');
  }

  // The option the selector shows, by its text: a key of OPTION_TEXT, else the text; null without a selector.
  async shownColumn() {
    const text = await this.page.script('const select = document.querySelector(".qz-grading-column select"); return select ? select.selectedOptions[0]?.textContent ?? "" : null');
    if (text === null) return null;
    return Object.keys(OPTION_TEXT).find((key) => OPTION_TEXT[key] === text) ?? text;
  }

  // The option named OPTION_TEXT[option]. The native list of a select is the toolkit's
  // own menu: the choice is made as its keys would.
  async chooseColumn(option) {
    await this.showGradingTool();
    const found = await this.page.script(`const select = document.querySelector('.qz-grading-column select');
      const wanted = [...select.options].find((entry) => entry.textContent === arguments[0]);
      if (wanted === undefined) return false;
      select.value = wanted.value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
      return true;`, OPTION_TEXT[option]);
    assert.equal(found, true, `the selector offers "${OPTION_TEXT[option]}"`);
    await eventually(async () => (await this.shownColumn()) === option, { what: `"${OPTION_TEXT[option]}" shown` });
  }

  rowSelector(id) {
    return `.cm-roster tr[data-student-id="${id}"]`;
  }

  // The row's Edit (or View, once final) button in the Class Manager.
  async openFromClassManager(id) {
    await this.showPage('class-manager');
    await this.page.click(`${this.rowSelector(id)} .cm-actions button:first-child`);
  }

  async finalizeInClassManager(id) {
    await this.showPage('class-manager');
    await this.page.clickText('button', 'Finalize', `//tr[@data-student-id="${id}"]`);
    await eventually(async () => (await this.page.text(`${this.rowSelector(id)} .cm-badge`))?.trim() === 'Final', { what: `row ${id} final` });
  }

  cellSelector(id, column) {
    return `tr[data-student-id="${id}"] td.gradebook-cell:nth-of-type(${COLUMNS.indexOf(column) + 2})`;
  }

  // "Open grading rubric" in a cell's menu: there only in the column grades go to.
  async openFromGradeBook(id, column) {
    await this.showPage('gradebook');
    const menu = await this.page.find(`${this.cellSelector(id, column)} button[aria-label="Grade cell menu"]`);
    await eventually(async () => (await menu.getAttribute('disabled')) === null, { what: `the cell menu of ${id} in ${column}` });
    await this.page.press(menu);
    await this.page.clickText('button', 'Open grading rubric');
  }

  async typeMark(id, column, mark) {
    await this.showPage('gradebook');
    const cell = this.cellSelector(id, column);
    await this.page.click(`${cell} .gradebook-mark, ${cell} .gradebook-no-mark`);
    const input = await this.page.find(`${cell} input`);
    await input.sendKeys(String(mark), Key.ENTER);
    await eventually(async () => (await this.page.text(`${cell} .gradebook-mark`))?.startsWith(`${mark}/`), { what: `the mark ${mark}` });
  }

  // File > Save, answering Save As with the document's path when it asks.
  async save({ keys = false, expectChooser }) {
    if (keys) await this.pressKeys('ctrl+s');
    else await this.page.chooseMenuItem('file.save');
    if (expectChooser) {
      const request = await this.page.answerNextBox('save', this.files.document);
      assert.equal(request.title, 'Save As');
    }
  }

  // Keys as the user presses them, through the window manager's focus.
  async pressKeys(...keys) {
    await pressKeys(this.desktop, this.windowId, ...keys);
  }

  // Open Recent names the document first once the page has sent it the list.
  async recentListed() {
    await eventually(async () => {
      const menu = await this.page.call('test_menu_structure');
      const recent = menu.find((entry) => entry.id === 'file').children.find((entry) => entry.id === 'file.recent');
      const first = recent.children.find((entry) => entry.id === 'file.recent.0');
      return first?.enabled === true && first.label.includes(`${DOCUMENT_NAME}.scoreharbour`);
    }, { what: 'Open Recent to list the document' });
  }

  // File > Open Recent's first file, from a page the document does not open on, so its
  // opening shows; the unsaved-changes question, when asked, is answered "Don't Save" (a
  // Save would write the page left into the document). Answers the question's text, or
  // null when none was asked.
  async openRecent() {
    const away = await this.awayFromDocument();
    await this.recentListed();
    const before = (await this.page.call('test_dialog_log')).length;
    await this.page.chooseMenuItem('file.recent.0');
    const outcome = await eventually(async () => {
      const log = await this.page.call('test_dialog_log');
      const asked = log.slice(before).find((entry) => entry.type === 'choose' && !('answer' in entry));
      if (asked !== undefined) return { asked, index: log.indexOf(asked) };
      return (await this.activePage()) !== away ? { asked: null } : null;
    }, { what: 'the document to open or a question', seen: () => this.openingSeen(away) });
    if (outcome.asked === null) return null;
    await this.page.answerBox(outcome.index, outcome.asked.buttons.indexOf("Don't Save"));
    await eventually(async () => (await this.activePage()) !== away, { what: 'the document to open', seen: () => this.openingSeen(away) });
    return outcome.asked.message;
  }

  // File > Open of the document, from a page it does not open on, so its opening shows;
  // an unsaved-changes question first is answered "Don't Save".
  async openFile(file) {
    const away = await this.awayFromDocument();
    await this.page.chooseMenuItem('file.open');
    for (;;) {
      const { index, request } = await eventually(async () => {
        const log = await this.page.call('test_dialog_log');
        const at = log.findIndex((entry) => !('answer' in entry) && entry.waits !== false);
        return at < 0 ? null : { index: at, request: log[at] };
      }, { what: 'the open chooser' });
      if (request.type === 'open') {
        await this.page.answerBox(index, file);
        break;
      }
      assert.equal(request.type, 'choose', JSON.stringify(request));
      await this.page.answerBox(index, request.buttons.indexOf("Don't Save"));
    }
    await eventually(async () => (await this.activePage()) !== away, { what: 'the document to open' });
  }

  // What the window shows instead of the opened document: the page and the boxes since the start.
  async openingSeen(away) {
    const boxes = (await this.page.call('test_dialog_log')).map((entry) => `${entry.type}${'answer' in entry ? `=${JSON.stringify(entry.answer)}` : ''}`);
    return { page: await this.activePage(), away, boxes };
  }

  // A page the saved document was not left on, shown.
  async awayFromDocument() {
    const saved = await readDocumentSession(this.files.document);
    const away = saved?.activeTab === 'calculators' ? 'help' : 'calculators';
    await this.showPage(away);
    return away;
  }

  async homeSaveState() {
    await this.showPage('home');
    const meta = await this.page.find('.qz-home-session-meta');
    return held(() => meta.getText(), 'the session line on Home');
  }
}
