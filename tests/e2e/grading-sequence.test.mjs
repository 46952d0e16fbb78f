// Random grading sequences through the real window, from a seed: students
// picked from every place that picks them, levels, comments and video links
// given, grades finalised into the chosen Grade Book column, the session
// saved, reopened, quit and started again. After each step the workspace,
// the document, the settings and the window title, read from outside the
// page, are held against a small model of what was given to whom and what
// was saved.
//
//   SCOREHARBOUR_SEQUENCE_SEED   the seed to replay (printed at the start)
//   SCOREHARBOUR_SEQUENCE_RUNS   sequences (2)
//   SCOREHARBOUR_SEQUENCE_STEPS  steps in each (15)
import assert from 'node:assert/strict';
import { access } from 'node:fs/promises';
import { test } from 'node:test';
import { eventually, readJsonFile, skipStartScreens, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';
import {
  COLUMNS, CRITERIA, DOCUMENT_NAME, Grader, LEVELS, NO_SYNC, OPTION_TEXT, STUDENTS,
  held, levelPoints, markOf, readDocumentSession, readSetting, recordOf, statusOf, titleOf,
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

function emptyContent() {
  return {
    current: 0,
    students: Object.fromEntries(STUDENTS.map(({ id }) => [id, { levels: {}, comments: Object.fromEntries(CRITERIA.map((c) => [c, []])), links: [], status: 'none' }])),
    marks: Object.fromEntries(STUDENTS.map(({ id }) => [id, {}])),
    // null while nothing was chosen: the column is then the one named like the assignment.
    column: null,
  };
}

const shownOption = (column) => column ?? 'essay';
const total = (student) => CRITERIA.reduce((sum, c) => sum + (student.levels[c] === undefined ? 0 : levelPoints(student.levels[c])), 0);
const nameOf = (id) => STUDENTS.find((student) => student.id === id).name;

class Model {
  constructor() {
    this.content = emptyContent();
    this.saved = null;
    this.hasDocument = false;
    // true or false when known; null when it depends on more than the model knows (moves, a column chosen back).
    this.dirty = null;
    // A grade or mark given since the save: the session differs from the document whatever follows.
    this.editedSinceSave = false;
    // Addresses typed and never added: in no record, ever.
    this.typedOnly = [];
    this.counter = 0;
  }

  get currentId() {
    return STUDENTS[this.content.current].id;
  }

  token(kind) {
    this.counter += 1;
    return `${kind}${String(this.counter).padStart(3, '0')}z`;
  }

  changed() {
    this.dirty = true;
    this.editedSinceSave = true;
  }

  // Moves and column choices can lead back to what was saved.
  settle() {
    if (this.editedSinceSave || (this.saved !== null && this.content.column !== this.saved.column)) this.dirty = true;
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

  savedNow() {
    this.saved = clone(this.content);
    this.hasDocument = true;
    this.dirty = false;
    this.editedSinceSave = false;
  }

  reopened() {
    this.content = clone(this.saved);
    this.dirty = false;
    this.editedSinceSave = false;
  }
}

// ---- what the files hold ----

// What a session (the workspace's, or the document's) holds against the model's `content`.
function sessionProblems(session, content, where) {
  if (session === null) return [`${where}: not there`];
  const problems = [];
  const tokensOf = (student) => [...Object.values(student.comments).flat(), ...student.links];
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
    const links = (record?.videoLinks ?? []).map((link) => link.url).sort();
    if (JSON.stringify(links) !== JSON.stringify([...want.links].sort())) problems.push(`${where}: ${name}'s video links are ${JSON.stringify(links)}, not ${JSON.stringify(want.links)}`);
    const text = JSON.stringify(record ?? {});
    for (const other of STUDENTS) {
      if (other.id === id) continue;
      const strays = tokensOf(content.students[other.id]).filter((token) => text.includes(token));
      if (strays.length > 0) problems.push(`${where}: ${name}'s record holds ${strays.join(', ')}, given to ${other.name}`);
    }
    for (const column of COLUMNS) {
      const mark = markOf(session, id, column);
      const wanted = content.marks[id][column] ?? null;
      if (mark !== wanted) problems.push(`${where}: ${name} has ${mark} in ${OPTION_TEXT[column]}, not ${wanted}`);
    }
  }
  return problems;
}

function typedOnlyProblems(session, typedOnly, where) {
  const problems = [];
  for (const { id, name } of STUDENTS) {
    const text = JSON.stringify(recordOf(session, id) ?? {});
    for (const address of typedOnly) if (text.includes(address)) problems.push(`${where}: ${name}'s record holds ${address}, typed and never added`);
  }
  return problems;
}

// ---- one sequence ----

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

  // The cell menu opens grading only in the column grades go to.
  async pickInGradeBook() {
    const { model, rng, grader } = this;
    const { column } = model.content;
    if (column === null || column === NO_SYNC) return null;
    const index = rng.below(STUDENTS.length);
    const { id, name } = STUDENTS[index];
    await grader.openFromGradeBook(id, column);
    model.content.current = index;
    model.moved();
    await grader.studentShown(name);
    return `"Open grading rubric" in ${name}'s ${OPTION_TEXT[column]} cell of the Grade Book`;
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
          const word = model.token('remark');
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
          const address = `https://video.example/${model.token(add ? 'clip' : 'typed')}`;
          await this.onCurrentStudent();
          await grader.typeVideo(address, add);
          if (add) {
            content().students[model.currentId].links.push(address);
            model.gave(model.currentId);
            return `${address} typed and added for ${nameOf(model.currentId)}`;
          }
          // Typed, not added, and the page moves on to another student, whose field must not hold it.
          model.typedOnly.push(address);
          const typedFor = model.currentId;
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
          model.savedNow();
          return `${keys ? 'Ctrl+S' : 'File > Save'}${first ? ', Save As answered' : ''}`;
        },
      },
      {
        name: 'Open Recent',
        weight: 1,
        run: async () => {
          if (!model.hasDocument) return null;
          return this.openRecent();
        },
      },
      {
        name: 'a quit and a new start',
        weight: 1,
        run: () => this.restart(rng.chance(0.5) ? 'close' : 'exit'),
      },
    ];
  }

  // Unsaved changes are thrown away: a "Save" would write the page left for the opening into the document.
  async openRecent() {
    const { model } = this;
    const dirtyBefore = model.dirty;
    const question = await this.grader.openRecent();
    if (dirtyBefore === true) assert.notEqual(question, null, 'Open Recent with unsaved changes did not ask to save them');
    if (dirtyBefore === false) assert.equal(question, null, 'Open Recent with nothing changed since the save asked to save');
    model.reopened();
    await this.checkColumnAfter('Open Recent');
    return `File > Open Recent${question === null ? '' : ', asked to save, "Don\'t Save"'}`;
  }

  // The selector shows the model's choice once the page is back on the Grading Tool.
  async checkColumnAfter(what) {
    await this.grader.showGradingTool();
    const shown = await held(() => this.grader.shownColumn(), 'the Grade Book Project selector');
    const wanted = shownOption(this.model.content.column);
    assert.equal(shown, wanted, `after ${what} the selector shows "${OPTION_TEXT[shown] ?? shown}", not "${OPTION_TEXT[wanted]}"`);
  }

  async restart(how) {
    const { grader, model } = this;
    if (model.dirty === null) model.dirty = (await grader.settledTitle()).startsWith('*');
    await grader.quit(how);
    const quit = how === 'close' ? 'the close box' : 'File > Exit';
    await grader.start();
    if (model.dirty || !model.hasDocument) {
      // The work comes back, unsaved when it was.
      await grader.titleBecomes(titleOf(model.hasDocument ? DOCUMENT_NAME : 'Untitled', model.dirty), `on the start after ${quit}`);
      await this.checkColumnAfter(`the start after ${quit}`);
      return `${quit}, started again with the work restored`;
    }
    // Nothing changed since the save: the start is empty and clean, and the document opens without a question.
    await grader.titleBecomes(titleOf('Untitled', false), `on the start after ${quit} with nothing changed since the save`);
    let work = null;
    await eventually(async () => (work = await readJsonFile(grader.files.workspace)) !== null && (work.classList ?? null) === null, {
      what: 'the workspace of an empty session',
    }).catch(() => {});
    assert.equal(work?.classList?.students?.length ?? 0, 0, 'the start after a quit with nothing unsaved still holds the class list');
    const question = await grader.openRecent();
    assert.equal(question, null, 'Open Recent on the empty start asked to save');
    model.reopened();
    await this.checkColumnAfter('Open Recent on the empty start');
    return `${quit}, started again empty, File > Open Recent`;
  }

  // Everything read from outside the page against the model; waits for the autosave to settle.
  async verify() {
    const { grader, model } = this;
    const { files } = grader;
    const wanted = model.content;
    const problemsOf = (work) => [
      ...sessionProblems(work, wanted, 'workspace'),
      ...typedOnlyProblems(work, model.typedOnly, 'workspace'),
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

    // The document holds what was saved, and nothing since.
    if (model.hasDocument) {
      const document = await readDocumentSession(files.document);
      assert.deepEqual([...sessionProblems(document, model.saved, 'document'), ...typedOnlyProblems(document, model.typedOnly, 'document')], [], 'the saved document');
    } else {
      assert.equal(await access(files.document).then(() => true, () => false), false, 'a document was written before any save');
    }

    // The settings are written a moment after a change.
    const documentPath = model.hasDocument ? files.document : null;
    let current;
    await eventually(async () => {
      current = await readSetting(files.settings, 'scoreharbour.currentDocument');
      return (current?.path ?? null) === documentPath && (current?.baseline ?? null) !== null;
    }, { what: 'settings.json to name the current document' }).catch(() => {});
    assert.equal(current?.path ?? null, documentPath, 'the current document in settings.json');
    assert.notEqual(current?.baseline ?? null, null, 'the current document in settings.json has no saved state (baseline null)');
    if (model.hasDocument) {
      const recent = await readSetting(files.settings, 'scoreharbour.recentFiles');
      assert.ok(Array.isArray(recent) && recent.includes(files.document), `the recent files in settings.json: ${JSON.stringify(recent)}`);
    }

    const name = model.hasDocument ? DOCUMENT_NAME : 'Untitled';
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
          const sequence = this.log.map((entry, index) => `  ${index === 0 ? 'set-up' : index}. ${entry}`).join('\n');
          error.message = `${describe}, step ${number} (${done ?? step.name}): ${error.message}\nthe sequence so far:\n${sequence}`;
          console.log(error.message);
          throw error;
        }
      }
    }
  }
}

console.log(`grading sequences: seed ${SEED} (replay with SCOREHARBOUR_SEQUENCE_SEED=${SEED}), ${RUNS} × ${STEPS} steps`);

for (let run = 0; run < RUNS; run += 1) {
  test(`grading sequence ${run + 1} of ${RUNS}, ${STEPS} steps, seed ${SEED}`, async () => {
    const rng = random((SEED + Math.imul(run, 0x9e3779b9)) >>> 0);
    const desktop = await startDesktop();
    await skipStartScreens(desktop);
    // Ctrl+S goes through the window manager's focus.
    const manager = await startWindowManager(desktop);
    const grader = new Grader(desktop);
    const describe = `seed ${SEED} (SCOREHARBOUR_SEQUENCE_SEED=${SEED} SCOREHARBOUR_SEQUENCE_RUNS=${RUNS} SCOREHARBOUR_SEQUENCE_STEPS=${STEPS}), sequence ${run + 1}`;
    try {
      await grader.start();
      await grader.openFreshSession();
      const sequence = new Sequence(grader, rng, new Model(), ['five students imported, batch grading started at Ana Diaz']);
      await sequence.verify();
      await sequence.run(STEPS, describe);
    } finally {
      await grader.stop();
      manager.stop();
      await stopBusServices(desktop);
      await desktop.stop();
    }
  });
}
