// Random grading sequences through the real window, from a seed: students
// picked from every place that picks them (also while the larger editor is
// open), levels, comments, overall feedback and video links given, grades
// finalised into the chosen Grade Book column, pages left from a scrolled
// Grading Tool, the session saved, saved as, reopened, replaced by File > New,
// quit and started again. After each step the workspace, the documents, the
// settings and the window title, read from outside the page, are held against
// a small model of what was given to whom and what was saved, and the window
// must show its page.
//
//   SCOREHARBOUR_SEQUENCE_SEED   the seed to replay (printed at the start)
//   SCOREHARBOUR_SEQUENCE_RUNS   sequences (2)
//   SCOREHARBOUR_SEQUENCE_STEPS  steps in each (15)
import assert from 'node:assert/strict';
import { access, writeFile } from 'node:fs/promises';
import { test } from 'node:test';
import { eventually, readJsonFile, skipStartScreens, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';
import {
  COLUMNS, COPY_NAME, CRITERIA, DOCUMENT_NAME, Grader, LEVELS, NO_SYNC, OPTION_TEXT, PAGE_KEYS, SECTIONS, STUDENTS,
  criterionName, filesOf, held, levelPoints, markOf, readDocumentSession, readSetting, recordOf, statusOf, titleOf,
} from './grading-session.mjs';

function whole(name, fallback) {
  const text = process.env[name];
  if (text === undefined || text === '') return fallback;
  const value = Number(text);
  assert.ok(Number.isInteger(value) && value >= 0, `${name} is a whole number, not "${text}"`);
  return value;
}

const SEED = whole('SCOREHARBOUR_SEQUENCE_SEED', Math.floor(Math.random() * 2 ** 32)) >>> 0;
const RUNS = whole('SCOREHARBOUR_SEQUENCE_RUNS', 2);
const STEPS = whole('SCOREHARBOUR_SEQUENCE_STEPS', 15);

// mulberry32: small, and the same numbers from the same seed everywhere.
function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    below: (count) => Math.floor(next() * count),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (odds) => next() < odds,
  };
}

// ---- the model ----

const clone = (value) => structuredClone(value);
const DOCUMENT_NAMES = [DOCUMENT_NAME, COPY_NAME];

function emptyStudent() {
  return {
    levels: {},
    comments: Object.fromEntries(CRITERIA.map((c) => [c, []])),
    feedback: Object.fromEntries(SECTIONS.map(({ key }) => [key, []])),
    links: [],
    status: 'none',
  };
}

function emptyContent() {
  return {
    current: 0,
    students: Object.fromEntries(STUDENTS.map(({ id }) => [id, emptyStudent()])),
    marks: Object.fromEntries(STUDENTS.map(({ id }) => [id, {}])),
    // null while nothing was chosen: the column is then the one named like the assignment.
    column: null,
  };
}

const shownOption = (column) => column ?? 'essay';
const total = (student) => CRITERIA.reduce((sum, c) => sum + (student.levels[c] === undefined ? 0 : levelPoints(student.levels[c])), 0);
const nameOf = (id) => STUDENTS.find((student) => student.id === id).name;
const tokensOf = (student) => [...Object.values(student.comments).flat(), ...Object.values(student.feedback).flat(), ...student.links];

class Model {
  constructor() {
    this.content = emptyContent();
    // What each document file holds, by its name.
    this.files = {};
    // The session's document, or null while it has none.
    this.current = null;
    // The documents saved or opened, newest first.
    this.recent = [];
    // What the title compares with, when known: the content last saved or opened.
    this.baseline = null;
    // true or false when known; null when it depends on more than the model knows (moves, a column chosen back).
    this.dirty = null;
    // A grade or mark given since the save: the session differs from the document whatever follows.
    this.editedSinceSave = false;
    // Every word and address typed, and where: a record holds one only while the model gives it to its student.
    this.origins = {};
    this.counter = 0;
  }

  get currentId() {
    return STUDENTS[this.content.current].id;
  }

  get hasDocument() {
    return this.current !== null;
  }

  // A word no other holds, in the `form` it is typed in (an address), with where it was typed.
  token(kind, origin, form = (word) => word) {
    this.counter += 1;
    const token = form(`${kind}${String(this.counter).padStart(3, '0')}z`);
    this.origins[token] = origin;
    return token;
  }

  changed() {
    this.dirty = true;
    this.editedSinceSave = true;
  }

  // Moves and column choices can lead back to what was saved.
  settle() {
    if (this.editedSinceSave || (this.baseline !== null && this.content.column !== this.baseline.column)) this.dirty = true;
    else this.dirty = null;
  }

  moved() {
    this.settle();
  }

  chose(column) {
    this.content.column = column;
    this.settle();
  }

  gave(id) {
    const student = this.content.students[id];
    if (student.status === 'none') student.status = 'draft';
    this.changed();
  }

  finalized(id) {
    const student = this.content.students[id];
    student.status = 'final';
    const target = shownOption(this.content.column);
    if (target !== NO_SYNC) this.content.marks[id][target] = total(student);
    this.changed();
  }

  // The first of the recent documents comes first once saved or opened.
  madeCurrent(name) {
    this.current = name;
    this.recent = [name, ...this.recent.filter((entry) => entry !== name)];
    this.baseline = clone(this.content);
    this.dirty = false;
    this.editedSinceSave = false;
  }

  savedNow(name) {
    this.files[name] = clone(this.content);
    this.madeCurrent(name);
  }

  reopened(name) {
    this.content = clone(this.files[name]);
    this.madeCurrent(name);
  }

  // File > New: an empty session without a document; the files stay as they are.
  newSession() {
    this.content = emptyContent();
    this.current = null;
    this.baseline = null;
    this.dirty = false;
    this.editedSinceSave = false;
  }

  // The class imported into the empty session and batch grading started; whether that counts as
  // a change depends on when it lands after the new session (its first moments count as saved).
  imported() {
    this.content = emptyContent();
    this.dirty = null;
  }
}

// ---- what the files hold ----

// What a session (the workspace's, or a document's) holds against the model's `content`; no record
// holds a word the model does not give its student (`origins` says where each was typed).
function sessionProblems(session, content, origins, where) {
  if (session === null) return [`${where}: not there`];
  const problems = [];
  for (const { id, name } of STUDENTS) {
    const want = content.students[id];
    const record = recordOf(session, id);
    const status = statusOf(session, id);
    if (status !== want.status) problems.push(`${where}: ${name} has ${status === 'none' ? 'no grade' : `a ${status} grade`}, not ${want.status === 'none' ? 'none' : `a ${want.status} one`}`);
    for (const c of CRITERIA) {
      const level = record?.rubricGrading?.[c]?.selectedLevel ?? null;
      if (level !== (want.levels[c] ?? null)) problems.push(`${where}: ${name}'s ${c} is at ${level}, not ${want.levels[c] ?? null}`);
      const comment = String(record?.rubricGrading?.[c]?.customComments ?? '');
      const missing = want.comments[c].filter((word) => !comment.includes(word));
      if (missing.length > 0) problems.push(`${where}: ${name}'s ${c} comment lacks ${missing.join(', ')} (it holds ${JSON.stringify(comment)})`);
    }
    for (const { key, label } of SECTIONS) {
      const text = String(record?.feedback?.[key] ?? '');
      const missing = want.feedback[key].filter((word) => !text.includes(word));
      if (missing.length > 0) problems.push(`${where}: ${name}'s ${label} lacks ${missing.join(', ')} (it holds ${JSON.stringify(text)})`);
    }
    const links = (record?.videoLinks ?? []).map((link) => link.url).sort();
    if (JSON.stringify(links) !== JSON.stringify([...want.links].sort())) problems.push(`${where}: ${name}'s video links are ${JSON.stringify(links)}, not ${JSON.stringify(want.links)}`);
    const text = JSON.stringify(record ?? {});
    const own = new Set(tokensOf(want));
    const strays = Object.keys(origins).filter((token) => !own.has(token) && text.includes(token));
    for (const token of strays) problems.push(`${where}: ${name}'s record holds ${token}, ${origins[token]}`);
    for (const column of COLUMNS) {
      const mark = markOf(session, id, column);
      const wanted = content.marks[id][column] ?? null;
      if (mark !== wanted) problems.push(`${where}: ${name} has ${mark} in ${OPTION_TEXT[column]}, not ${wanted}`);
    }
  }
  return problems;
}

// ---- one sequence ----

const listed = (log) => log.map((entry, index) => `  ${index === 0 ? 'set-up' : index}. ${entry}`).join('\n');

const viaText = (id, via) => (via === 'keys' ? `${PAGE_KEYS[id]}` : via === 'menu' ? `View > ${id}` : `the sidebar's ${id}`);

class Sequence {
  constructor(grader, rng, model, log) {
    this.grader = grader;
    this.rng = rng;
    this.model = model;
    this.log = log;
  }

  get page() {
    return this.grader.page;
  }

  // The student the model says is shown, in the Grading Tool.
  async onCurrentStudent() {
    await this.grader.showGradingTool();
    await this.grader.studentShown(nameOf(this.model.currentId));
  }

  // ---- the places that pick a student; each answers what it did, or null when it cannot ----

  async pickInGradingTool() {
    const { model, rng, grader } = this;
    const where = rng.chance(0.7) ? 'header' : 'batch card';
    const current = model.content.current;
    const step = current === 0 ? 1 : current === STUDENTS.length - 1 ? -1 : rng.pick([1, -1]);
    await this.onCurrentStudent();
    await grader.move(where === 'header' ? 'header' : 'card', step);
    model.content.current += step;
    model.moved();
    await grader.studentShown(nameOf(model.currentId));
    return `${step > 0 ? 'Next' : 'Previous'} in the ${where} to ${nameOf(model.currentId)}`;
  }

  async pickInClassManager() {
    const { model, rng, grader } = this;
    const index = rng.below(STUDENTS.length);
    const { id, name } = STUDENTS[index];
    const label = model.content.students[id].status === 'final' ? 'View' : 'Edit';
    await grader.openFromClassManager(id);
    model.content.current = index;
    model.moved();
    await grader.studentShown(name);
    return `${label} on ${name}'s row in the Class Manager`;
  }

  // The cell menu opens grading only in the column grades go to, also when that is found by the assignment's name.
  async pickInGradeBook() {
    const { model, rng, grader } = this;
    const column = shownOption(model.content.column);
    if (column === NO_SYNC) return null;
    const index = rng.below(STUDENTS.length);
    const { id, name } = STUDENTS[index];
    await grader.openFromGradeBook(id, column);
    model.content.current = index;
    model.moved();
    await grader.studentShown(name);
    return `"Open grading rubric" in ${name}'s ${OPTION_TEXT[column]} cell of the Grade Book`;
  }

  // A comment box with a larger editor on the shown student's page: a criterion's (given a level
  // first when it has none, for its box to be there) or an overall feedback section's. Answers its
  // label, the model's words of that box and what was done first.
  async editorBox() {
    const { model, rng, grader } = this;
    const id = model.currentId;
    const student = model.content.students[id];
    if (rng.chance(0.5)) {
      const section = rng.pick(SECTIONS);
      return { label: section.label, words: student.feedback[section.key], first: '' };
    }
    const c = rng.pick(CRITERIA);
    let first = '';
    if (student.levels[c] === undefined) {
      const level = rng.pick(LEVELS).level;
      await grader.chooseLevel(c, level);
      student.levels[c] = level;
      model.gave(id);
      first = `${level} on ${c}, then `;
    }
    return { label: `Feedback for ${criterionName(c)}`, words: student.comments[c], first };
  }

  // The larger editor opened and typed in, another student picked in the Class Manager or the Grade
  // Book (reached through the window's menu: the page behind the editor takes no click), and the
  // larger editor again on the new student's page. A change of student hands the editor's words to
  // the student it was opened for and closes it.
  async editorAcrossStudents() {
    const { model, rng, grader } = this;
    await this.onCurrentStudent();
    const forId = model.currentId;
    const before = await this.editorBox();
    await grader.openLargerEditor(before.label);
    const word = model.token('editor', `typed in the larger editor "${before.label}" opened for ${nameOf(forId)}`);
    await grader.typeInLargerEditor(word);

    const others = STUDENTS.map((student, index) => ({ ...student, index })).filter((student) => student.id !== forId);
    const { id, name, index } = rng.pick(others);
    const column = shownOption(model.content.column);
    const fromBook = column !== NO_SYNC && rng.chance(0.4);
    const via = rng.chance(0.5) ? 'keys' : 'menu';
    const page = fromBook ? 'gradebook' : 'class-manager';
    const picked = fromBook
      ? `"Open grading rubric" in ${name}'s ${OPTION_TEXT[column]} cell of the Grade Book (reached by ${viaText(page, via)})`
      : `${model.content.students[id].status === 'final' ? 'View' : 'Edit'} on ${name}'s row in the Class Manager (reached by ${viaText(page, via)})`;
    if (fromBook) await grader.openFromGradeBook(id, column, via);
    else await grader.openFromClassManager(id, via);
    before.words.push(word);
    model.gave(forId);
    model.content.current = index;
    model.moved();
    await grader.studentShown(name);
    let done = `${before.first}"${word}" typed in the larger editor "${before.label}" for ${nameOf(forId)}; ${picked}`;
    const left = await held(() => grader.largerEditor(), 'the larger editor');
    assert.equal(left, null, `${done}: the larger editor "${left}" opened for ${nameOf(forId)} is still open over ${name}'s page`);

    const after = await this.editorBox();
    await grader.openLargerEditor(after.label);
    const save = rng.chance(0.6);
    const second = model.token('editor', `typed in the larger editor "${after.label}" opened for ${name}${save ? '' : ', then Cancel'}`);
    await grader.typeInLargerEditor(second);
    await grader.closeLargerEditor(save);
    if (save) {
      after.words.push(second);
      model.gave(model.currentId);
    }
    done += `; ${after.first}"${second}" typed in the larger editor "${after.label}" for ${name}, ${save ? 'Save & Close' : 'Cancel'}`;
    return done;
  }

  // The Grading Tool scrolled down (words typed in an overall feedback section, the End key, the
  // wheel), then another page from the sidebar or the View menu.
  async leaveScrolledPage() {
    const { model, rng, grader } = this;
    await this.onCurrentStudent();
    const how = rng.pick(['typing', 'typing', 'keys', 'wheel']);
    let scrolled;
    if (how === 'typing') {
      const id = model.currentId;
      const section = rng.pick(SECTIONS);
      const word = model.token('overall', `typed in ${nameOf(id)}'s ${section.label}`);
      await grader.typeOverall(section.label, word);
      model.content.students[id].feedback[section.key].push(word);
      model.gave(id);
      scrolled = `"${word}" typed in ${nameOf(id)}'s ${section.label}`;
    } else if (how === 'keys') {
      // Away from any box, so that the key scrolls the window.
      await this.page.press(await this.page.find('.qz-grading-name'));
      await grader.pressKeys('End');
      scrolled = 'End pressed';
    } else {
      const { width, height } = await this.page.script('return { width: innerWidth, height: innerHeight }');
      await grader.wheel(Math.round(width * 0.6), Math.round(height * 0.6), 10);
      scrolled = 'the wheel turned down';
    }
    const at = await held(() => grader.scrollTop(), 'the scroll position');
    assert.ok(at > 0, `the Grading Tool did not scroll down when ${scrolled}`);
    const target = rng.pick(['gradebook', 'class-manager', 'home', 'calculators', 'help']);
    const via = rng.pick(PAGE_KEYS[target] === undefined ? ['sidebar', 'sidebar', 'menu'] : ['sidebar', 'sidebar', 'keys', 'menu']);
    await grader.showPage(target, via);
    return `the Grading Tool scrolled to ${at} px (${scrolled}), then ${viaText(target, via)}`;
  }

  // The steps a sequence takes, weighted; each answers what it did, or null when it cannot be taken now.
  steps() {
    const { model, rng, grader } = this;
    const content = () => model.content;
    const hasDraft = () => STUDENTS.filter(({ id }) => content().students[id].status === 'draft');
    return [
      { name: 'a student picked in the Grading Tool', weight: 3, run: () => this.pickInGradingTool() },
      { name: 'a student picked in the Class Manager', weight: 2, run: () => this.pickInClassManager() },
      { name: 'a student picked in the Grade Book', weight: 1, run: () => this.pickInGradeBook() },
      { name: 'a student picked while the larger editor is open', weight: 2.5, run: () => this.editorAcrossStudents() },
      { name: 'a page left from the scrolled Grading Tool', weight: 2, run: () => this.leaveScrolledPage() },
      {
        name: 'a level chosen',
        weight: 4,
        run: async () => {
          const c = rng.pick(CRITERIA);
          const student = content().students[model.currentId];
          const level = rng.pick(LEVELS.filter((entry) => entry.level !== student.levels[c])).level;
          await this.onCurrentStudent();
          await grader.chooseLevel(c, level);
          student.levels[c] = level;
          model.gave(model.currentId);
          return `${level} on ${c} for ${nameOf(model.currentId)}`;
        },
      },
      {
        name: 'a comment typed',
        weight: 3,
        run: async () => {
          const c = rng.pick(CRITERIA);
          const student = content().students[model.currentId];
          // The comment box is there once the criterion has a level.
          const level = student.levels[c] ?? rng.pick(LEVELS).level;
          const word = model.token('remark', `typed in ${nameOf(model.currentId)}'s ${c} comment`);
          await this.onCurrentStudent();
          let first = '';
          if (student.levels[c] === undefined) {
            await grader.chooseLevel(c, level);
            student.levels[c] = level;
            model.gave(model.currentId);
            first = `${level} on ${c}, then `;
          }
          await grader.typeComment(c, word);
          student.comments[c].push(word);
          model.gave(model.currentId);
          return `${first}comment "${word}" on ${c} for ${nameOf(model.currentId)}`;
        },
      },
      {
        name: 'a video address typed',
        weight: 3,
        run: async () => {
          const add = rng.chance(0.65);
          const typedFor = model.currentId;
          const origin = `typed in ${nameOf(typedFor)}'s video address field${add ? ' and added' : ' and never added'}`;
          const address = model.token(add ? 'clip' : 'typed', origin, (word) => `https://video.example/${word}`);
          await this.onCurrentStudent();
          await grader.typeVideo(address, add);
          if (add) {
            content().students[model.currentId].links.push(address);
            model.gave(model.currentId);
            return `${address} typed and added for ${nameOf(model.currentId)}`;
          }
          // Typed, not added, and the page moves on to another student, whose field must not hold it.
          const moves = [];
          while (model.currentId === typedFor) moves.push(await (rng.chance(0.6) ? this.pickInGradingTool() : this.pickInClassManager()));
          const done = `${address} typed, not added, for ${nameOf(typedFor)}; then ${moves.join(', then ')}`;
          const left = await held(() => grader.videoFieldText(), 'the video address field');
          assert.notEqual(left, address, `${done}: ${nameOf(model.currentId)}'s video address field holds what was typed on ${nameOf(typedFor)}'s page`);
          return done;
        },
      },
      {
        name: 'Finalize & Next',
        weight: 2,
        run: async () => {
          const id = model.currentId;
          await this.onCurrentStudent();
          await grader.finalizeAndNext();
          model.finalized(id);
          const last = content().current === STUDENTS.length - 1;
          if (last) {
            assert.equal((await this.page.answerNextBox('message', null)).message, 'Grading session completed! All students have been graded.');
            await eventually(async () => (await grader.activePage()) === 'class-manager', { what: 'the Class Manager after the last student' });
          } else {
            content().current += 1;
            await grader.studentShown(nameOf(model.currentId));
          }
          return `Finalize & Next on ${nameOf(id)} with ${OPTION_TEXT[shownOption(content().column)]} shown`;
        },
      },
      {
        name: 'Finalize in the Class Manager',
        weight: 1.5,
        run: async () => {
          const drafts = hasDraft();
          if (drafts.length === 0) return null;
          const { id, name } = rng.pick(drafts);
          await grader.finalizeInClassManager(id);
          model.finalized(id);
          return `Finalize on ${name}'s row in the Class Manager with ${OPTION_TEXT[shownOption(content().column)]} chosen`;
        },
      },
      {
        name: 'a column chosen',
        weight: 1.5,
        run: async () => {
          const shown = shownOption(content().column);
          const option = rng.pick([NO_SYNC, ...COLUMNS].filter((entry) => entry !== shown));
          await grader.chooseColumn(option);
          model.chose(option);
          return `"${OPTION_TEXT[option]}" chosen in the Grade Book Project selector`;
        },
      },
      {
        name: 'a mark typed in the Grade Book',
        weight: 1,
        run: async () => {
          const { id, name } = rng.pick(STUDENTS);
          const column = rng.pick(COLUMNS);
          const mark = rng.below(column === 'quiz' ? 11 : 21);
          await grader.typeMark(id, column, mark);
          content().marks[id][column] = mark;
          model.changed();
          return `${mark} typed into ${name}'s ${OPTION_TEXT[column]} cell of the Grade Book`;
        },
      },
      {
        name: 'a save',
        weight: 2,
        run: async () => {
          const keys = rng.chance(0.5);
          const first = !model.hasDocument;
          await grader.save({ keys, expectChooser: first });
          model.savedNow(model.current ?? DOCUMENT_NAME);
          return `${keys ? 'Ctrl+S' : 'File > Save'}${first ? `, Save As answered "${DOCUMENT_NAME}"` : ''}`;
        },
      },
      {
        name: 'Save As',
        weight: 1,
        run: async () => {
          const name = rng.pick(DOCUMENT_NAMES);
          await grader.saveAs(grader.files.documentNamed(name));
          model.savedNow(name);
          return `File > Save As, answered "${name}"`;
        },
      },
      {
        name: 'Open Recent',
        weight: 1,
        run: async () => {
          if (model.recent.length === 0) return null;
          return this.openRecent();
        },
      },
      { name: 'File > New', weight: 1, run: () => this.newSession() },
      {
        name: 'a quit and a new start',
        weight: 1,
        run: () => this.restart(rng.chance(0.5) ? 'close' : 'exit'),
      },
    ];
  }

  // The title's "*" once the model knows it, else as the window shows it.
  async knownDirty() {
    if (this.model.dirty === null) this.model.dirty = (await this.grader.settledTitle()).startsWith('*');
    return this.model.dirty;
  }

  // Unsaved changes are thrown away: a "Save" would write the page left for the opening into the document.
  async openRecent() {
    const { model } = this;
    const dirtyBefore = model.dirty;
    const name = model.recent[0];
    const question = await this.grader.openRecent(this.grader.files.documentNamed(name));
    if (dirtyBefore === true) assert.notEqual(question, null, 'Open Recent with unsaved changes did not ask to save them');
    if (dirtyBefore === false) assert.equal(question, null, 'Open Recent with nothing changed since the save asked to save');
    model.reopened(name);
    await this.checkColumnAfter('Open Recent');
    return `File > Open Recent of "${name}"${question === null ? '' : ', asked to save, "Don\'t Save"'}`;
  }

  // File > New shows an empty session on Home, untitled and clean; the class is then imported
  // again to go on grading. Unsaved changes are asked about, and the question answered at random.
  async newSession() {
    const { grader, model, rng } = this;
    const dirtyBefore = await this.knownDirty();
    const answer = rng.chance(0.15) ? 'Cancel' : rng.chance(0.3) ? 'Save' : "Don't Save";
    const { asked, replaced } = await grader.newSession({ answer, saveTo: grader.files.documentNamed(DOCUMENT_NAME) });
    if (dirtyBefore) assert.notEqual(asked, null, 'File > New with unsaved changes did not ask to save them');
    else assert.equal(asked, null, 'File > New with nothing changed since the save asked to save');
    const answered = asked === null ? '' : `, asked to save, "${answer}"`;
    if (!replaced) {
      await grader.titleBecomes(titleOf(model.current ?? 'Untitled', true), 'after File > New was cancelled');
      return `File > New${answered}`;
    }
    if (asked !== null && answer === 'Save') model.savedNow(model.current ?? DOCUMENT_NAME);
    model.newSession();
    const page = await held(() => grader.activePage(), 'the page shown');
    assert.equal(page, 'home', `File > New${answered} shows the page ${page}, not Home`);
    await grader.titleBecomes(titleOf('Untitled', false), `after File > New${answered}`);
    let work = null;
    await eventually(async () => (work = await readJsonFile(grader.files.workspace)) !== null && (work.classList?.students?.length ?? 0) === 0, {
      what: 'the workspace of the new session',
    }).catch(() => {});
    assert.equal(work?.classList?.students?.length ?? 0, 0, `the workspace after File > New${answered} still holds the class list`);
    await this.checkWindow(`File > New${answered}`);
    await grader.openFreshSession();
    model.imported();
    return `File > New${answered}, then the five students imported again and batch grading started at ${nameOf(model.currentId)}`;
  }

  // The selector shows the model's choice once the page is back on the Grading Tool.
  async checkColumnAfter(what) {
    await this.grader.showGradingTool();
    const shown = await held(() => this.grader.shownColumn(), 'the Grade Book Project selector');
    const wanted = shownOption(this.model.content.column);
    assert.equal(shown, wanted, `after ${what} the selector shows "${OPTION_TEXT[shown] ?? shown}", not "${OPTION_TEXT[wanted]}"`);
  }

  // The start is empty and clean, and its workspace holds no class.
  async emptyStart(why) {
    const { grader } = this;
    await grader.titleBecomes(titleOf('Untitled', false), why);
    let work = null;
    await eventually(async () => (work = await readJsonFile(grader.files.workspace)) !== null && (work.classList ?? null) === null, {
      what: 'the workspace of an empty session',
    }).catch(() => {});
    assert.equal(work?.classList?.students?.length ?? 0, 0, `${why}: the start still holds the class list`);
  }

  async restart(how) {
    const { grader, model, rng } = this;
    await this.knownDirty();
    await grader.quit(how);
    const quit = how === 'close' ? 'the close box' : 'File > Exit';
    await grader.start();
    if (model.dirty || !model.hasDocument) {
      // The work comes back, unsaved when it was.
      await grader.titleBecomes(titleOf(model.current ?? 'Untitled', model.dirty), `on the start after ${quit}`);
      await this.checkColumnAfter(`the start after ${quit}`);
      return `${quit}, started again with the work restored`;
    }
    // Nothing changed since the save: the start is empty and clean, and the document opens without a question.
    await this.emptyStart(`on the start after ${quit} with nothing changed since the save`);
    let again = '';
    if (rng.chance(0.35)) {
      // The empty start is what the next start finds.
      await grader.quit(how);
      await grader.start();
      await this.emptyStart(`on the second start after ${quit}, from the empty start`);
      again = `, ${quit} again, started again empty`;
    }
    const name = model.recent[0];
    const question = await grader.openRecent(grader.files.documentNamed(name));
    assert.equal(question, null, 'Open Recent on the empty start asked to save');
    model.reopened(name);
    await this.checkColumnAfter('Open Recent on the empty start');
    return `${quit}, started again empty${again}, File > Open Recent of "${name}"`;
  }

  // The window shows its page: its content in view, each sidebar entry taking a click at its place.
  async checkWindow(what = 'the step') {
    let problems = [];
    await eventually(async () => (problems = await this.grader.windowProblems()).length === 0, { what: 'the window to show its page' }).catch(() => {});
    assert.deepEqual(problems, [], `after ${what} the window shows its page (page ${await this.grader.activePage()})`);
  }

  // Everything read from outside the page against the model, and the window; waits for the autosave to settle.
  async verify() {
    const { grader, model } = this;
    const { files } = grader;
    const wanted = model.content;
    const problemsOf = (work) => [
      ...sessionProblems(work, wanted, model.origins, 'workspace'),
      ...(work?.currentStudent?.id === model.currentId ? [] : [`workspace: the current student is ${work?.currentStudent?.id}, not ${model.currentId}`]),
    ];
    let problems = [];
    try {
      await eventually(async () => (problems = problemsOf(await readJsonFile(files.workspace))).length === 0, { what: 'the workspace to match' });
      const settled = await held(() => readJsonFile(files.workspace), 'the workspace');
      problems = problemsOf(settled);
    } catch {
      // the problems of the last read are reported
    }
    assert.deepEqual(problems, [], 'the autosaved workspace');

    // Each document holds what was saved into it, and nothing since.
    for (const name of DOCUMENT_NAMES) {
      const file = files.documentNamed(name);
      if (model.files[name] === undefined) {
        assert.equal(await access(file).then(() => true, () => false), false, `"${name}" was written before any save to it`);
        continue;
      }
      const document = await readDocumentSession(file);
      assert.deepEqual(sessionProblems(document, model.files[name], model.origins, `document "${name}"`), [], `the saved document "${name}"`);
    }

    // The settings are written a moment after a change.
    const documentPath = model.hasDocument ? files.documentNamed(model.current) : null;
    let current;
    await eventually(async () => {
      current = await readSetting(files.settings, 'scoreharbour.currentDocument');
      return (current?.path ?? null) === documentPath && (current?.baseline ?? null) !== null;
    }, { what: 'settings.json to name the current document' }).catch(() => {});
    assert.equal(current?.path ?? null, documentPath, 'the current document in settings.json');
    assert.notEqual(current?.baseline ?? null, null, 'the current document in settings.json has no saved state (baseline null)');
    if (model.recent.length > 0) {
      const paths = model.recent.map((name) => files.documentNamed(name));
      let recent;
      await eventually(async () => {
        recent = await readSetting(files.settings, 'scoreharbour.recentFiles');
        return Array.isArray(recent) && recent[0] === paths[0] && paths.every((entry) => recent.includes(entry));
      }, { what: 'settings.json to list the recent files' }).catch(() => {});
      assert.ok(Array.isArray(recent) && recent[0] === paths[0] && paths.every((entry) => recent.includes(entry)),
        `the recent files in settings.json: ${JSON.stringify(recent)}, not ${JSON.stringify(paths)} first`);
    }

    const name = model.current ?? 'Untitled';
    if (model.dirty === null) {
      const title = await grader.settledTitle();
      assert.ok([titleOf(name, false), titleOf(name, true)].includes(title), `the window title is "${title}"`);
      model.dirty = title.startsWith('*');
    } else {
      await grader.titleBecomes(titleOf(name, model.dirty), model.dirty ? 'after a change' : 'with nothing changed since the save');
    }

    if ((await grader.activePage()) === 'grading-tool') {
      const shown = await grader.shownColumn();
      if (shown !== null) assert.equal(shown, shownOption(wanted.column), 'the Grade Book Project selector');
    }

    await this.checkWindow();
  }

  async run(count, describe) {
    const steps = this.steps();
    const weights = steps.reduce((sum, step) => sum + step.weight, 0);
    for (let number = 1; number <= count; number += 1) {
      let done = null;
      while (done === null) {
        let roll = this.rng.next() * weights;
        const step = steps.find((candidate) => (roll -= candidate.weight) < 0) ?? steps[steps.length - 1];
        try {
          done = await step.run();
          if (done !== null) {
            this.log.push(done);
            await this.verify();
          }
        } catch (error) {
          error.message = `${describe}, step ${number} (${done ?? step.name}): ${error.message}\nthe sequence so far:\n${listed(this.log)}`;
          console.log(error.message);
          throw error;
        }
      }
    }
  }
}

// Settings written before the program starts.
async function writeSettings(desktop, values) {
  const file = filesOf(desktop).settings;
  await writeFile(file, JSON.stringify({ ...((await readJsonFile(file)) ?? {}), ...values }, null, 2));
}

console.log(`grading sequences: seed ${SEED} (replay with SCOREHARBOUR_SEQUENCE_SEED=${SEED}), ${RUNS} × ${STEPS} steps`);

for (let run = 0; run < RUNS; run += 1) {
  test(`grading sequence ${run + 1} of ${RUNS}, ${STEPS} steps, seed ${SEED}`, async () => {
    const rng = random((SEED + Math.imul(run, 0x9e3779b9)) >>> 0);
    const desktop = await startDesktop();
    await skipStartScreens(desktop);
    // Half the sequences start on the page left instead of Home; File > New shows Home either way.
    const startOnHome = rng.chance(0.5);
    if (!startOnHome) await writeSettings(desktop, { 'scoreharbour.startOnHome': 'false' });
    // Ctrl+S goes through the window manager's focus.
    const manager = await startWindowManager(desktop);
    const grader = new Grader(desktop);
    const describe = `seed ${SEED} (SCOREHARBOUR_SEQUENCE_SEED=${SEED} SCOREHARBOUR_SEQUENCE_RUNS=${RUNS} SCOREHARBOUR_SEQUENCE_STEPS=${STEPS}), sequence ${run + 1}`;
    try {
      await grader.start();
      await grader.openFreshSession();
      const sequence = new Sequence(grader, rng, new Model(), [`${startOnHome ? '' : '"Open ScoreHarbour on Home" off, '}five students imported, batch grading started at Ana Diaz`]);
      await sequence.verify();
      await sequence.run(STEPS, describe);
      console.log(`${describe} passed:\n${listed(sequence.log)}`);
    } finally {
      await grader.stop();
      manager.stop();
      await stopBusServices(desktop);
      await desktop.stop();
    }
  });
}
