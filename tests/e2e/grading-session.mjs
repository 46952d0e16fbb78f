// A batch grading session of five fictional students in the real application,
// driven like a user, and what its files hold, read from outside the page:
// shared by the random grading sequence and the save-state cases.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import {
  eventually, exitApp, findWindows, launchShown, pressKeys, readJsonFile, skipStartScreens, startDesktop, startWindowManager, steady,
  stopBusServices, waitUntilClosed, windowArea, windowTitle, xdotool,
} from './harness.mjs';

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
export const criterionName = (id) => id[0].toUpperCase() + id.slice(1);
const criterion = (id) => ({
  id,
  name: criterionName(id),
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
// The name a Save As gives the session's second file.
export const COPY_NAME = 'Essay grading copy';
export const APP = ' - ScoreHarbour';
export const titleOf = (name, dirty) => `${dirty ? '*' : ''}${name}${APP}`;

export function filesOf(desktop) {
  const data = path.join(desktop.home.documents, 'ScoreHarbour');
  return {
    workspace: path.join(data, 'Current Work', 'workspace.json'),
    settings: path.join(data, 'Settings', 'settings.json'),
    document: path.join(desktop.home.documents, `${DOCUMENT_NAME}.scoreharbour`),
    documentNamed: (name) => path.join(desktop.home.documents, `${name}.scoreharbour`),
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

// The three overall feedback sections, by their key in the record and their label on the page.
export const SECTIONS = [
  { key: 'general', label: 'Overall feedback' },
  { key: 'strengths', label: 'Key strengths' },
  { key: 'improvements', label: 'Areas for improvement' },
];

// The View menu's keys of the pages that have one.
export const PAGE_KEYS = { home: 'ctrl+shift+h', 'class-manager': 'ctrl+7', 'grading-tool': 'ctrl+8', gradebook: 'ctrl+9' };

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

// A desktop with a window manager and the application past its start screens, holding the fresh
// session of openFreshSession: {desktop, grader, stop}.
export async function startGrading() {
  const desktop = await startDesktop();
  const manager = await startWindowManager(desktop);
  await skipStartScreens(desktop);
  const grader = new Grader(desktop);
  const stop = async () => {
    await grader.stop();
    manager.stop();
    await stopBusServices(desktop);
    await desktop.stop();
  };
  try {
    await grader.start();
    await grader.openFreshSession();
  } catch (error) {
    await stop().catch(() => {});
    throw error;
  }
  return { desktop, grader, stop };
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

  // The window placed at the screen's corner in `width` × `height`, once its page has that width too.
  async placeWindow(width, height) {
    await this.page.invoke('test_place_window', { x: 0, y: 0, width, height });
    await eventually(async () => (await this.page.script('return [outerWidth, innerWidth]')).every((seen) => seen === width), { what: `the window and its page at ${width} px` });
  }

  async activePage() {
    return this.page.script('return document.querySelector(".qz-nav-item.is-active")?.getAttribute("data-tour") ?? null');
  }

  // A page, once it is the one shown: from the sidebar, by a click at the entry's place as a hand
  // makes it; or from the View menu, its item ('menu') or its key ('keys', where it has one).
  async showPage(id, via = 'sidebar') {
    if ((await this.activePage()) !== id) {
      if (via === 'sidebar') await this.clickAtPlace(await this.page.find(`.qz-nav-item[data-tour="${id}"]`));
      else if (via === 'keys' && PAGE_KEYS[id] !== undefined) await this.pressKeys(PAGE_KEYS[id]);
      else await this.page.chooseMenuItem(`view.tab.${id}`);
    }
    await eventually(async () => (await this.activePage()) === id, {
      what: `the page ${id}`,
      seen: async () => ({ page: await this.activePage(), window: await this.windowProblems() }),
    });
  }

  // A press and a release where the element is drawn, without scrolling it into view first.
  async clickAtPlace(element) {
    const { x, y } = await this.page.script(
      'const box = arguments[0].getBoundingClientRect(); return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };', element);
    await this.page.driver.actions().move({ origin: 'viewport', x, y }).press().release().perform();
  }

  // What keeps the window from showing its page: scrolled past the page's end, the page's content
  // out of view, a sidebar entry that does not take a click at its place. Empty when none.
  windowProblems() {
    return this.page.script(`const problems = [];
      const top = document.querySelector('.qz-pagebar')?.getBoundingClientRect().bottom ?? 0;
      const bottom = document.querySelector('.qz-statusbar')?.getBoundingClientRect().top ?? innerHeight;
      const height = document.scrollingElement.scrollHeight;
      if (scrollY < 0 || scrollY + innerHeight > height + 1) problems.push('the window is scrolled to ' + Math.round(scrollY) + ' px of a page ' + height + ' px high in a window ' + innerHeight + ' px high');
      const content = document.querySelector('.qz-content');
      const shown = content === null ? [] : [...content.children].filter((element) => !element.hidden && element.getClientRects().length > 0);
      if (shown.length === 0) problems.push('no page is shown');
      else {
        const boxes = shown.map((element) => element.getBoundingClientRect());
        const first = Math.min(...boxes.map((box) => box.top));
        const last = Math.max(...boxes.map((box) => box.bottom));
        if (last <= top || first >= bottom) problems.push('the page lies at ' + Math.round(first) + ' to ' + Math.round(last) + ' px, out of the window between ' + Math.round(top) + ' and ' + Math.round(bottom) + ' px');
      }
      const sidebar = document.querySelector('.qz-sidebar')?.getBoundingClientRect();
      const items = [...document.querySelectorAll('.qz-nav-item')];
      const missed = [];
      for (const item of items) {
        const box = item.getBoundingClientRect();
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        // An entry scrolled out of the sidebar's own view is not at a place.
        if (sidebar === undefined || y < sidebar.top || y > sidebar.bottom) continue;
        const hit = document.elementFromPoint(x, y);
        if (!item.contains(hit)) {
          const name = item.dataset.tour ?? item.textContent.trim();
          missed.push(name + ' at ' + Math.round(x) + ', ' + Math.round(y) + ' to ' + (hit === null ? 'nothing' : hit.tagName.toLowerCase() + (hit.className ? '.' + String(hit.className).split(' ').filter(Boolean).join('.') : '')));
        }
      }
      if (missed.length > 0) problems.push(missed.length + ' of ' + items.length + ' sidebar entries give a click at their place to another element: ' + missed.slice(0, 3).join('; ') + (missed.length > 3 ? '; …' : ''));
      return problems;`);
  }

  // The window's scroll position.
  scrollTop() {
    return this.page.script('return Math.round(scrollY)');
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

  // An overall feedback section's box, as typeComment does for a criterion's.
  async typeOverall(label, words) {
    await this.showGradingTool();
    await this.page.click(`.qz-overall [role="textbox"][aria-label="${label}"]`);
    const box = await this.page.find(`.qz-overall .ProseMirror[aria-label="${label}"]`);
    await box.sendKeys(Key.chord(Key.CONTROL, Key.END));
    await box.sendKeys(` ${words}`);
    await eventually(async () => (await this.page.text(`.qz-overall .ProseMirror[aria-label="${label}"]`))?.includes(words), { what: `${words} in ${label}` });
  }

  // The larger editor of a comment box labelled `label` ("Feedback for Thesis", "Key strengths").
  async openLargerEditor(label) {
    await this.showGradingTool();
    await this.page.click(`button[aria-label="Open ${label} in a larger editor"]`);
    await eventually(async () => (await this.largerEditor()) === label, { what: `the larger editor "${label}"`, seen: () => this.largerEditor() });
  }

  // The title of the larger editor shown, or null when none is.
  largerEditor() {
    return this.page.script(`const dialog = document.querySelector('.qz-expanded-editor');
      return dialog !== null && dialog.getClientRects().length > 0 ? dialog.querySelector('.win-dialog-title')?.textContent ?? '' : null;`);
  }

  async typeInLargerEditor(words) {
    const box = await this.page.find('.qz-expanded-editor .ProseMirror');
    await box.sendKeys(Key.chord(Key.CONTROL, Key.END));
    await box.sendKeys(` ${words}`);
    await eventually(async () => (await this.page.text('.qz-expanded-editor .ProseMirror'))?.includes(words), { what: `${words} in the larger editor` });
  }

  // Save & Close when `save`, else Cancel.
  async closeLargerEditor(save) {
    await this.page.clickText('button', save ? 'Save & Close' : 'Cancel', '//*[contains(@class, "qz-expanded-editor")]');
    await eventually(async () => (await this.largerEditor()) === null, { what: 'the larger editor to close' });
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

  // The row's Edit (or View, once final) button in the Class Manager, reached `via` the sidebar or the View menu.
  async openFromClassManager(id, via = 'sidebar') {
    await this.showPage('class-manager', via);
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
  async openFromGradeBook(id, column, via = 'sidebar') {
    await this.showPage('gradebook', via);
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

  // File > Save As, answered with `file`.
  async saveAs(file) {
    await this.page.chooseMenuItem('file.saveAs');
    const request = await this.page.answerNextBox('save', file);
    assert.equal(request.title, 'Save As');
  }

  // File > New. The unsaved-changes question, when asked, is answered `answer` ("Save", "Don't Save",
  // "Cancel"), and a Save As it leads to with `saveTo`. The new session is on a page loaded afresh.
  // Answers {asked: the question's text or null, replaced: whether a new session came}.
  async newSession({ answer = "Don't Save", saveTo = this.files.document } = {}) {
    await this.page.markPage();
    const before = (await this.page.call('test_dialog_log')).length;
    // Its answer can go with the old page.
    const chosen = this.page.call('test_menu_activate', { id: 'file.new' }).catch(() => true);
    const pending = async (type) => {
      const log = await this.page.call('test_dialog_log').catch(() => null);
      const index = log === null ? -1 : log.findIndex((entry, at) => at >= before && entry.type === type && !('answer' in entry));
      return index < 0 ? null : { index, request: log[index] };
    };
    const first = await eventually(async () => ((await this.page.isNewPage()) ? { asked: null } : ((await pending('choose')) ?? null)), {
      what: 'a new session or a question',
    });
    if (first.asked === null) {
      assert.equal(await chosen, true, 'the menu item file.new is there and enabled');
      return { asked: null, replaced: true };
    }
    const { index, request } = first;
    await this.page.answerBox(index, request.buttons.indexOf(answer));
    assert.equal(await chosen, true, 'the menu item file.new is there and enabled');
    if (answer === 'Cancel') return { asked: request.message, replaced: false };
    if (answer === 'Save') {
      const saving = await eventually(async () => ((await this.page.isNewPage()) ? { chooser: null } : ((await pending('save')) ?? null)), {
        what: 'the save, or a Save As chooser',
      });
      if (saving.chooser !== null) await this.page.answerBox(saving.index, saveTo);
    }
    await eventually(() => this.page.isNewPage(), { what: 'the page loaded again for the new session' });
    return { asked: request.message, replaced: true };
  }

  // The wheel turned `turns` notches down with the pointer at (x, y) of the page's view.
  async wheel(x, y, turns) {
    const { innerHeight } = await this.page.script('return { innerHeight }');
    const area = await windowArea(this.desktop, this.windowId);
    // The page's view fills the window below its menu bar.
    await xdotool(this.desktop, 'mousemove', '--window', this.windowId, String(x), String(area.height - innerHeight + y));
    await xdotool(this.desktop, 'click', '--repeat', String(turns), '5');
  }

  // Keys as the user presses them, through the window manager's focus.
  async pressKeys(...keys) {
    await pressKeys(this.desktop, this.windowId, ...keys);
  }

  // Open Recent names the document (`file`) first once the page has sent it the list.
  async recentListed(file = this.files.document) {
    await eventually(async () => {
      const menu = await this.page.call('test_menu_structure');
      const recent = menu.find((entry) => entry.id === 'file').children.find((entry) => entry.id === 'file.recent');
      const first = recent.children.find((entry) => entry.id === 'file.recent.0');
      return first?.enabled === true && first.label.includes(path.basename(file));
    }, { what: `Open Recent to list ${path.basename(file)} first` });
  }

  // File > Open Recent's first file, `file`, from a page the document does not open on, so its
  // opening shows; the unsaved-changes question, when asked, is answered "Don't Save" (a
  // Save would write the page left into the document). Answers the question's text, or
  // null when none was asked.
  async openRecent(file = this.files.document) {
    const away = await this.awayFromDocument(file);
    await this.recentListed(file);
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
    const away = await this.awayFromDocument(file);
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

  // A page the saved document (`file`) was not left on, shown.
  async awayFromDocument(file = this.files.document) {
    const saved = await readDocumentSession(file);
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
