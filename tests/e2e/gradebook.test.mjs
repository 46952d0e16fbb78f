// The Grade Book in the real application, driven like a user: a grade book
// of three items and five students imported from a file, marks typed into
// its cells, the course grades and statistics it shows, an Excel export
// saved through the native dialog and read back, and one column imported
// by student number. The page's file chooser stands in for the user's pick.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, launchApp, skipStartScreens, startDesktop } from './harness.mjs';

// The interface's own spreadsheet library reads the saved workbook back.
const here = path.dirname(fileURLToPath(import.meta.url));
const XLSX = createRequire(path.join(here, '../../ui/package.json'))('@e965/xlsx');

const ITEMS = [
  { id: 'lab', name: 'Lab', maxPoints: 40, weight: 30 },
  { id: 'essay', name: 'Essay', maxPoints: 100, weight: 50 },
  { id: 'quiz', name: 'Quiz', maxPoints: 20, weight: 20 },
];
const STUDENTS = [
  { id: 'st-1', name: 'Ana Diaz', studentNumber: '1001', email: 'ana@college.example' },
  { id: 'st-2', name: 'Ben Ode', studentNumber: '1002', email: 'ben@college.example' },
  { id: 'st-3', name: 'Cy Park', studentNumber: '1003', email: '' },
  { id: 'st-4', name: 'Di Lund', studentNumber: '1004', email: 'di@college.example' },
  { id: 'st-5', name: 'Ed Moss', studentNumber: '1005', email: 'ed@college.example' },
];
const BOOK = { projects: ITEMS, students: STUDENTS, grades: {}, metadata: { courseCode: 'BIO101', courseName: 'Biology', programType: 'Degree' } };

// Lab (of 40) and Essay (of 100) typed in; Quiz (of 20) imported by student number.
const LAB = { 'st-1': 23, 'st-2': 40, 'st-3': 30, 'st-4': 12, 'st-5': 34 };
const ESSAY = { 'st-1': 80, 'st-2': 95, 'st-3': 61, 'st-4': 40, 'st-5': 70 };
const QUIZ = { 1001: 18, 1002: 20, 1003: 11, 1004: 6, 1005: 15 };

describe('the Grade Book', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop();
    await skipStartScreens(desktop);
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const driver = () => app.driver;

  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const click = async (css) => (await driver().findElement(By.css(css))).click();
  const clickText = async (tag, label) => (await driver().findElement(By.xpath(`//${tag}[normalize-space(.)="${label}"]`))).click();

  const cell = (studentId, item) => `tr[data-student-id="${studentId}"] td.gradebook-cell:nth-of-type(${ITEMS.findIndex((entry) => entry.id === item) + 2})`;

  async function typeMark(studentId, item, mark) {
    await click(cell(studentId, item));
    const input = await eventually(async () => (await driver().findElements(By.css(`${cell(studentId, item)} input`)))[0], { what: 'the mark field' });
    await input.sendKeys(String(mark), Key.ENTER);
    await eventually(async () => (await text(`${cell(studentId, item)} .gradebook-mark`))?.startsWith(`${mark}/`), { what: `the mark ${mark}` });
  }

  test('a grade book of three items and five students is filled, graded, exported and given a column by student number', async () => {
    await click('[data-tour="gradebook"]');
    await eventually(async () => (await text('.gradebook-empty h2')) === 'No Gradebook Loaded', { what: 'the empty Grade Book' });

    await app.page.chooseFile('gradebook-file', 'bio101.json', JSON.stringify(BOOK), () => clickText('button', 'Import Gradebook JSON'));
    const imported = await app.page.answerNextBox('message', null);
    // No session timer runs, so nothing is said about data being cleared.
    assert.equal(imported.message, 'Gradebook imported successfully!\n5 students, 3 projects');
    await eventually(async () => (await text('.gradebook-course-title')) === 'BIO101 \u2013 Biology', { what: 'the table' });

    for (const student of STUDENTS) {
      await typeMark(student.id, 'lab', LAB[student.id]);
      await typeMark(student.id, 'essay', ESSAY[student.id]);
    }
    // 23 of 40 is 58 %, not 57; with 80 % on the essay: (58 × 30 + 80 × 50) / 80 = 71.75 → 72 %, a B.
    assert.equal(await text(`${cell('st-1', 'lab')} .gradebook-mark-percent`), '58% (F)');
    assert.equal(await text('tr[data-student-id="st-1"] .gradebook-final'), '72%B');

    await app.page.chooseFile('column-file', 'quiz.json', JSON.stringify({
      projectTitle: 'Quiz',
      maxPoints: 20,
      studentGrades: Object.entries(QUIZ).map(([studentNumber, rawScore]) => ({ studentNumber, grade: { rawScore } })),
    }), async () => {
      await click('th[data-item-id="quiz"] button[aria-label="Project options"]');
      await clickText('button', 'Import Grades');
    });
    const columnMessage = await app.page.answerNextBox('message', null);
    assert.equal(columnMessage.message, 'Imported grades for 5 student(s) into "Quiz".');
    await eventually(async () => (await text(`${cell('st-3', 'quiz')} .gradebook-mark`)) === '11/20', { what: 'the imported quiz marks' });

    const finals = await app.page.script(`return [...document.querySelectorAll('tbody tr')].map((row) =>
      [row.getAttribute('data-student-id'), row.querySelector('.gradebook-final').textContent, row.classList.contains('is-failing')])`);
    assert.deepEqual(finals, [
      ['st-1', '75%B+', false], // 58 × .3 + 80 × .5 + 90 × .2 = 75.4
      ['st-2', '98%A+', false],
      ['st-3', '64%C', false],
      ['st-4', '35%F', true],
      ['st-5', '76%B+', false], // 85 × .3 + 70 × .5 + 75 × .2 = 75.5, half up
    ]);
    assert.equal(await text('.gradebook-class-stats'), 'Class average70%Highest98%Lowest35%Passing80%');

    await click('.qz-pagebar button[aria-haspopup="menu"]');
    await clickText('button', 'Grade book as Excel\u2026');
    const target = path.join(desktop.home.documents, 'bio101.xlsx');
    const save = await app.page.answerNextBox('save', target);
    assert.match(save.fileName, /^gradebook_BIO101_\d{4}-\d{2}-\d{2}\.xlsx$/);
    const bytes = await eventually(() => readFile(target).catch(() => null), { what: 'the saved workbook' });
    const workbook = XLSX.read(bytes, { type: 'buffer' });
    assert.deepEqual(workbook.SheetNames, ['Gradebook']);
    const rows = XLSX.utils.sheet_to_json(workbook.Sheets.Gradebook, { header: 1, defval: null });
    assert.deepEqual(rows[0].slice(0, 8), ['Student ID', 'Student Number', 'Student Name', 'Email', 'Program', 'Lab (Points)', 'Lab (%)', 'Lab (Letter)']);
    assert.deepEqual(rows[1], ['st-1', '1001', 'Ana Diaz', 'ana@college.example', null, 23, 58, 'F', 80, 80, 'A', 18, 90, 'A+', 75, 'B+']);
    assert.deepEqual(rows[3].slice(2, 5), ['Cy Park', null, null]);
    assert.equal(rows.length, 6);
  });
});
