// The Grade Book's columns in the real application, driven like a user: a
// column exported and brought back leaves every mark as it was and asks
// nothing, another item's column file is worked out on its own maximum, and
// the column the Grading Tool grades into (found by the assignment's name)
// is the one whose cells open the Grading Tool and take Finalize's mark.
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, readJsonFile, startPastStartScreens } from './harness.mjs';

const STUDENTS = [
  { id: 's1', name: 'Ana Diaz', email: 'ana@college.example' },
  { id: 's2', name: 'Ben Ode', email: 'ben@college.example' },
  { id: 's3', name: 'Cy Park', email: 'cy@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));
const BOOK_STUDENTS = STUDENTS.map(({ id, name, email }, index) => ({ id, name, email, studentNumber: String(1001 + index) }));
const EARLIER = '2026-04-01T08:00:00.000Z';
// Ana's grade came from a rubric of 25 points, so its percentage is the rubric's; Ben's is late.
const ESSAY_MARKS = {
  s1: { rawScore: 18, adjustedScore: 18, percentage: 72, letterGrade: 'B', penaltyCounted: true, lastModified: EARLIER },
  s2: { rawScore: 12, adjustedScore: 11, percentage: 55, letterGrade: 'F', penaltyCounted: true, lastModified: EARLIER },
  s3: { rawScore: 15, percentage: 75, letterGrade: 'B+', lastModified: EARLIER },
};
const BOOK = {
  projects: [
    { id: 'quiz', name: 'Quiz 1', maxPoints: 10, weight: 30 },
    { id: 'essay', name: 'Essay 1', maxPoints: 20, weight: 70 },
  ],
  students: BOOK_STUDENTS,
  grades: Object.fromEntries(Object.entries(ESSAY_MARKS).map(([id, entry]) => [id, { essay: entry }])),
  metadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree' },
};
// Another item's column: Ana's and Ben's points are those of their essay, Cy's are not; all out of 50.
const READING_QUIZ = {
  projectTitle: 'Reading Quiz',
  projectId: 'reading',
  maxPoints: 50,
  weight: 10,
  studentGrades: [
    { studentNumber: '1001', name: 'Ana Diaz', grade: { rawScore: 18, adjustedScore: 18 } },
    { studentNumber: '1002', name: 'Ben Ode', grade: { rawScore: 12, adjustedScore: 11 } },
    { studentNumber: '1003', name: 'Cy Park', grade: { rawScore: 16 } },
  ],
};

const CLASS_LIST = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', instructor: 'R. Vega', term: 'Fall' },
};
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
const criterion = (id, name, maxPoints) => ({
  id,
  name,
  description: `How the essay handles ${name.toLowerCase()}.`,
  maxPoints,
  levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name} ${name.toLowerCase()}.</p>` }])),
});
const RUBRIC = {
  assignmentInfo: { title: 'Essay 1', description: 'A short argumentative essay.', totalPoints: 20, passingThreshold: 60, weight: 20 },
  rubricLevels: LEVELS,
  criteria: [criterion('thesis', 'Thesis', 10), criterion('evidence', 'Evidence', 10)],
};
// A batch under way on the Grade Book, the rubric loaded, no column chosen anywhere.
const GRADING_SESSION = {
  rubric: RUBRIC,
  classList: CLASS_LIST,
  gradingSession: { active: true, classListData: CLASS_LIST, currentStudentIndex: 0, currentStudent: STUDENTS[0], startedAt: '2026-09-01T09:00:00.000Z' },
  currentStudent: STUDENTS[0],
  gradeBook: { ...BOOK, grades: {} },
  activeTab: 'gradebook',
};

// One application per describe, each in its own home.
let desktop;
let app;

const text = (css) => app.page.text(css);
const cell = (studentId, itemIndex) => `tr[data-student-id="${studentId}"] td.gradebook-cell:nth-of-type(${itemIndex + 2})`;
const essayCell = (studentId) => cell(studentId, 1);
const shownMark = async (studentId) => [await text(`${essayCell(studentId)} .gradebook-mark`), await text(`${essayCell(studentId)} .gradebook-mark-percent`)];

async function itemMenu(itemId, entry) {
  await app.page.click(`th[data-item-id="${itemId}"] button[aria-label="Project options"]`);
  await app.page.clickText('button', entry);
}

// The session's grade book as "Grade book as JSON…" saves it.
async function savedBook(folder, name) {
  await app.page.click('.qz-pagebar button[aria-haspopup="menu"]');
  await app.page.clickText('button', 'Grade book as JSON\u2026');
  const target = path.join(folder, name);
  await app.page.answerNextBox('save', target);
  return eventually(() => readJsonFile(target), { what: `the saved ${name}` });
}

describe('a column file imported into Essay 1', () => {
  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('a column brought back asks nothing and keeps every cell; another item of 50 points is worked out on 50', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'columns-'));
    await app.page.click('[data-tour="gradebook"]');
    await app.page.chooseFile('gradebook-file', 'eng101.json', JSON.stringify(BOOK), () => app.page.clickText('button', 'Import Gradebook JSON'));
    await app.page.answerNextBox('message', null);
    await eventually(async () => (await text('.gradebook-course-title')) === 'ENG101 \u2013 College English', { what: 'the table' });
    const imported = await savedBook(folder, 'imported.json');
    for (const id of ['s1', 's2', 's3']) assert.deepEqual(imported.grades[id].essay, ESSAY_MARKS[id], id);

    // Export Grades, then Import Grades of the very file.
    await itemMenu('essay', 'Export Grades');
    const exported = path.join(folder, 'essay-1.json');
    await app.page.answerNextBox('save', exported);
    const column = await eventually(() => readJsonFile(exported), { what: 'the column file' });
    await app.page.chooseFile('column-file', 'essay-1.json', JSON.stringify(column), () => itemMenu('essay', 'Import Grades'));
    // The next box is the message: no question about replacing marks comes first.
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Imported grades for 3 student(s) into "Essay 1".');
    assert.deepEqual(await shownMark('s1'), ['18/20', '72% (B)']);
    const back = await savedBook(folder, 'back.json');
    for (const id of ['s1', 's2', 's3']) assert.deepEqual(back.grades[id].essay, ESSAY_MARKS[id], id);

    // Another item's file: every mark is out of its 50 points, equal points too.
    await app.page.chooseFile('column-file', 'reading-quiz.json', JSON.stringify(READING_QUIZ), () => itemMenu('essay', 'Import Grades'));
    await app.page.clickText('button', 'Keep Current Title');
    const asked = await app.page.answerNextBox('confirm', true);
    assert.equal(asked.message, 'This import replaces the marks of 3 student(s) in "Essay 1". Replace them?');
    assert.equal(
      (await app.page.answerNextBox('message', null)).message,
      'Imported grades for 3 student(s) into "Essay 1".\n\nThe file\'s scores are out of 50 points, not this item\'s 20; their percentages are worked out on 50.',
    );
    await eventually(async () => (await text(`${essayCell('s3')} .gradebook-mark`)) === '16/20', { what: "Cy's new mark" });
    assert.deepEqual(await shownMark('s1'), ['18/20', '36% (F)']);
    assert.deepEqual(await shownMark('s2'), ['11/20', '22% (F)']);
    assert.deepEqual(await shownMark('s3'), ['16/20', '32% (F)']);
  });
});

describe('the column the session grades into', () => {
  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('the column found by the assignment name opens its cells for grading and takes the Finalize mark', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'grading-'));
    const file = path.join(folder, 'eng101-session.json');
    await writeFile(file, JSON.stringify(GRADING_SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await text('.gradebook-course-title')) === 'ENG101 \u2013 College English', { what: 'the Grade Book' });

    const menu = (studentId, itemIndex) => `${cell(studentId, itemIndex)} button[aria-label="Grade cell menu"]`;
    const state = (css) => app.page.script('const button = document.querySelector(arguments[0]); return [button.disabled, button.title];', css);
    assert.deepEqual(await state(menu('s2', 0)), [true, "Load this assignment's rubric to enable"]);
    assert.deepEqual(await state(menu('s2', 1)), [false, 'Grade cell options']);
    await app.page.click(menu('s2', 1));
    await app.page.clickText('button', 'Open grading rubric');
    await eventually(async () => (await text('.qz-grading-name')) === 'Ben Ode', { what: 'Ben in the Grading Tool' });
    assert.equal(await app.page.script('return document.querySelector(".qz-grading-column select").value'), 'essay');

    await app.page.clickText('button', 'Grid', '//div[@aria-label="Criteria view"]');
    for (const id of ['thesis', 'evidence']) await app.page.clickText('button', 'Excellent10points', `//section[@data-criterion="${id}"]`);
    await eventually(async () => (await text('[data-testid="grading-final-score"]')) === '20', { what: 'the score 20' });
    await app.page.clickText('button', 'Finalize & Next');
    await eventually(async () => (await text('.qz-grading-name')) !== 'Ben Ode', { what: 'the next student' });

    await app.page.click('[data-tour="gradebook"]');
    await eventually(async () => (await text(`${essayCell('s2')} .gradebook-mark`)) === '20/20', { what: "Ben's mark in Essay 1" });
    assert.equal(await text(`${cell('s2', 0)} .gradebook-mark`), null);
  });
});
