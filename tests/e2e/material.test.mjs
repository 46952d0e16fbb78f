import assert from 'node:assert/strict';
import { mkdir, readFile, readdir, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchApp, startDesktop } from './harness.mjs';

const rubric = (title) => JSON.stringify({ assignmentInfo: { title }, criteria: [{ id: 'c1', name: 'Ideas' }] }, null, 2);
const session = (letter, number, name) =>
  JSON.stringify({ format: 'scoreharbour', session: { sessionMetadata: { assignmentLetter: letter, assignmentNumber: number, sessionName: name }, rubric: { criteria: [] }, gradingData: {} } });

async function exists(file) {
  try {
    await stat(file);
    return true;
  } catch {
    return false;
  }
}

// Writes the files of `tree` (relative path -> contents) below `root`.
async function writeTree(root, tree) {
  for (const [relative, contents] of Object.entries(tree)) {
    const file = path.join(root, relative);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, contents);
  }
}

describe('material brought into a project', () => {
  let desktop;
  let app;
  let project;
  let incoming;
  let scripted = false;

  before(async () => {
    desktop = await startDesktop();
    project = path.join(desktop.home.documents, 'Chemistry 201');
    incoming = path.join(desktop.home.documents, 'Downloads from last term');
    await mkdir(project, { recursive: true });
    await writeTree(incoming, {
      'Lab safety rubric.json': rubric('Lab safety'),
      'B2 - Titration - v002.scoreharbour': session('B', 2, 'Titration'),
      'A1 - Intro.json': JSON.stringify({ assignmentTitle: 'Intro', assignmentNumber: 'A1', assignmentDescription: '<p>Welcome</p>' }),
      'Poster.json': JSON.stringify({ kind: 'quillmap/assignment', assignment: { title: 'Assignment 4: Poster', directions: ['Draw', 'Present'] } }),
      'Roster.xlsx': 'PK not really a workbook',
      'Handout.pdf': '%PDF-1.4',
      'notes.txt': 'a note',
    });
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    scripted = (await app.page.invoke('test_dialog_log')).ok;
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const invoke = (command, args) => app.page.invoke(command, args);
  const pick = (...names) => names.map((name) => path.join(incoming, name));

  test('imports a mixed set of picked files where each belongs', async (t) => {
    assert.deepEqual(await invoke('make_project_folder', { path: project }), { ok: true, value: null });
    if (!scripted) {
      t.skip('this build has no scripted dialogs');
      return;
    }
    await invoke('test_dialog_script', {
      answers: [pick('Lab safety rubric.json', 'B2 - Titration - v002.scoreharbour', 'A1 - Intro.json', 'Poster.json', 'Roster.xlsx', 'Handout.pdf', 'notes.txt')],
    });
    const imported = await invoke('import_into_project', { project });
    assert.equal(imported.ok, true, imported.error);
    const report = imported.value;
    assert.deepEqual(report.placed.map(([, to]) => path.relative(project, to)), [
      path.join('Rubrics', 'Lab safety rubric.json'),
      path.join('Assignments', 'B2 - Titration', 'Sessions', 'B2 - Titration - v002.scoreharbour'),
      path.join('Assignments', 'A1 - Intro', 'assignment.json'),
      path.join('Assignments', 'A4 - Poster', 'assignment.json'),
      path.join('Class Lists', 'Roster.xlsx'),
      path.join('Exports', 'Handout.pdf'),
    ]);
    assert.deepEqual(report.skipped, ['notes.txt: not a ScoreHarbour file']);
    assert.deepEqual(report.errors, []);
    const poster = JSON.parse(await readFile(path.join(project, 'Assignments', 'A4 - Poster', 'assignment.json'), 'utf8'));
    assert.equal(poster.directions, '<ol><li><p>Draw</p></li><li><p>Present</p></li></ol>');
    assert.equal(await exists(path.join(incoming, 'Poster.json')), true, 'an import copies');

    const log = (await invoke('test_dialog_log')).value;
    assert.equal(log.at(-1).title, 'Import into the project: choose assignment, session, rubric, gradebook or class list files');
  });

  test('copies files from another folder, and a second copy finds them all in place', async () => {
    const files = pick('Lab safety rubric.json', 'A1 - Intro.json', 'Roster.xlsx', 'Handout.pdf');
    const first = await invoke('copy_starter_files', { project, source: incoming, assignments: [], files });
    assert.equal(first.ok, true, first.error);
    const again = await invoke('copy_starter_files', { project, source: incoming, assignments: [], files });
    assert.equal(again.ok, true, again.error);
    assert.deepEqual(again.value.placed, []);
    assert.deepEqual(again.value.already, files);
    assert.equal(await exists(path.join(project, 'Rubrics', 'Lab safety rubric.json')), true);
  });

  test('tidies what was saved out of place, and a second tidy finds nothing', async () => {
    await writeTree(project, {
      'B2 - Titration - v003.scoreharbour': session('B', 2, 'Titration'),
      'Spare roster.xlsx': 'PK spare',
      [path.join('Assignments', 'B2', 'Sessions', 'old.scoreharbour')]: '{}',
      [path.join('Assignments', 'B2', 'Thumbs.db')]: 'x',
      [path.join('Rubrics', 'Lab safety copy.json')]: rubric('Lab safety'),
    });
    const plan = await invoke('tidy_plan', { project });
    assert.equal(plan.ok, true, plan.error);
    assert.deepEqual(plan.value.duplicates, [{ code: 'B2', keep: 'B2 - Titration', merge: ['B2'] }]);
    assert.equal(plan.value.loose, 2);
    assert.equal(plan.value.duplicateRubrics, 1);
    assert.equal((await invoke('count_loose_files', { project })).value, plan.value.total);

    const tidied = await invoke('tidy_project', { project });
    assert.equal(tidied.ok, true, tidied.error);
    assert.deepEqual(tidied.value.errors, []);
    assert.deepEqual(tidied.value.merged, [[path.join(project, 'Assignments', 'B2'), path.join(project, 'Assignments', 'B2 - Titration')]]);
    const sessions = await readdir(path.join(project, 'Assignments', 'B2 - Titration', 'Sessions'));
    assert.ok(sessions.includes('old.scoreharbour') && sessions.includes('B2 - Titration - v003.scoreharbour'), sessions.join(', '));
    assert.equal(await exists(path.join(project, 'Assignments', 'B2')), false);
    assert.equal(await exists(path.join(project, 'Class Lists', 'Spare roster.xlsx')), true);
    assert.equal((await readdir(path.join(project, 'Rubrics', '.history'))).length, 1);

    assert.equal((await invoke('tidy_plan', { project })).value.total, 0);
    const again = await invoke('tidy_project', { project });
    assert.deepEqual(again.value, { placed: [], already: [], skipped: [], errors: [], merged: [], kept: [] });
  });

  test('stores a feedback file sent as raw bytes with percent-encoded headers', async () => {
    const assignment = path.join(project, 'Assignments', 'B2 - Titration');
    const bytes = [0x25, 0x50, 0x44, 0x46, 0x00, 0xff, 0x0a];
    const headers = { 'x-project': project, 'x-assignment': assignment, 'x-student': 'Zoë Tremblay (1001)', 'x-filename': 'Lab: marked up.pdf' };
    const stored = await app.page.invokeRaw('add_feedback_file', bytes, headers);
    assert.equal(stored.ok, true, stored.error);
    const folder = path.join(assignment, 'Feedback Files', 'Zoë Tremblay (1001)');
    assert.deepEqual(stored.value, { path: path.join(folder, 'Lab marked up.pdf'), fileName: 'Lab marked up.pdf', size: bytes.length });
    assert.deepEqual([...(await readFile(path.join(folder, 'Lab marked up.pdf')))], bytes);

    const second = await app.page.invokeRaw('add_feedback_file', bytes, headers);
    assert.equal(second.value.fileName, 'Lab marked up (2).pdf');
    const refused = await app.page.invokeRaw('add_feedback_file', bytes, { 'x-student': 'Sam' });
    assert.equal(refused.ok, false);
    assert.match(refused.error, /No project folder is set\./);
  });
});
