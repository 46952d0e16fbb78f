import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchApp, startDesktop } from './harness.mjs';

describe('project folders and assignments', () => {
  let desktop;
  let app;
  let project;

  before(async () => {
    desktop = await startDesktop();
    project = path.join(desktop.home.documents, 'Biology 101');
    await mkdir(project, { recursive: true });
    app = await launchApp(desktop);
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const invoke = (command, args) => app.page.invoke(command, args);

  test('makes a folder a project with its marker and typed folders', async () => {
    assert.deepEqual(await invoke('make_project_folder', { path: project }), { ok: true, value: null });
    const marker = JSON.parse(await readFile(path.join(project, 'scoreharbour-project.json'), 'utf8'));
    assert.equal(marker.app, 'ScoreHarbour');
    assert.equal(marker.name, 'Biology 101');
    const scan = await invoke('scan_project_folder', { path: project });
    assert.equal(scan.ok, true);
    assert.equal(scan.value.isProject, true);
    assert.deepEqual(scan.value.missingFolders, []);
    assert.deepEqual(scan.value.assignments, []);
  });

  test('creates and renames an assignment, and the scan shows it', async () => {
    const created = await invoke('create_assignment', { project, info: { letter: 'a', number: 3, name: 'essay' } });
    assert.deepEqual(created, { ok: true, value: path.join(project, 'Assignments', 'A3 - essay') });

    const renamed = await invoke('rename_assignment', {
      project,
      assignment: created.value,
      info: { letter: 'A', number: 3, name: ' Essay ' },
    });
    assert.deepEqual(renamed, { ok: true, value: path.join(project, 'Assignments', 'A3 - Essay') });

    const saved = await invoke('save_to_assignment', {
      project,
      assignment: renamed.value,
      kind: 'session',
      fileName: 'A3 - Essay - v002',
      contents: JSON.stringify({ format: 'scoreharbour', session: { classList: { students: [1, 2] }, finalGrades: {} } }),
    });
    assert.equal(saved.ok, true, saved.error);

    const scan = await invoke('scan_project_folder', { path: project });
    assert.equal(scan.ok, true);
    const [assignment] = scan.value.assignments;
    assert.equal(assignment.folder, 'A3 - Essay');
    assert.equal(assignment.name, 'Essay');
    assert.equal(assignment.number, 3);
    assert.deepEqual(
      assignment.sessions.map((session) => [session.fileName, session.version, session.students, session.graded]),
      [['A3 - Essay - v002.scoreharbour', '002', 2, 0]],
    );
    assert.equal(scan.value.sessions[0].folder, 'Assignments/A3 - Essay/Sessions');

    const taken = await invoke('create_assignment', { project, info: { letter: 'B', number: 1, name: 'Lab' } });
    assert.equal(taken.ok, true);
    assert.deepEqual(
      await invoke('rename_assignment', { project, assignment: taken.value, info: { letter: 'A', number: 3, name: 'Lab' } }),
      { ok: false, error: 'A3 is already used by A3 - Essay.' },
    );
  });

  test('saves a rubric into the project and reads it back as bytes', async () => {
    const contents = '{"criteria":[],"title":"Lab – résumé"}';
    const saved = await invoke('save_to_project', { project, kind: 'rubrics', fileName: ' Lab rubric.json ', contents });
    assert.deepEqual(saved, { ok: true, value: path.join(project, 'Rubrics', 'Lab rubric.json') });
    const read = await invoke('read_project_file', { path: saved.value });
    assert.equal(read.ok, true, read.error);
    assert.deepEqual(read.value, Array.from(Buffer.from(contents, 'utf8')));

    const outside = path.join(desktop.home.home, 'private.txt');
    await writeFile(outside, 'not for the page');
    assert.deepEqual(await invoke('read_project_file', { path: outside }), {
      ok: false,
      error: `Could not open ${outside}: it does not lie inside a ScoreHarbour project folder`,
    });

    const scan = await invoke('scan_project_folder', { path: project });
    assert.deepEqual(
      scan.value.rubrics.map((file) => file.fileName),
      ['Lab rubric.json'],
    );
  });
});
