// The Grading Tool in the real application, driven like a user: a session
// with a class list of three students and a grade book is opened, a rubric
// file is loaded on the page, each student is graded in one of the three
// views (levels, a comment typed, one from the comment bank), one of them
// late, every grade is finalised, and the marks are found in the Grade
// Book's column.
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, startPastStartScreens } from './harness.mjs';

const STUDENTS = [
  { id: 's1', name: 'Ana Diaz', email: 'ana@college.example' },
  { id: 's2', name: 'Ben Ode', email: 'ben@college.example' },
  { id: 's3', name: 'Cy Park', email: 'cy@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));
const CLASS_LIST = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', instructor: 'R. Vega', term: 'Fall' },
};
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'pro', name: 'Proficient', multiplier: 0.85, color: '#3b82f6' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
const criterion = (id, name, maxPoints) => ({
  id,
  name,
  description: `How the essay handles ${name.toLowerCase()}.`,
  maxPoints,
  levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name} ${name.toLowerCase()}.</p>` }])),
});
// 10, 6 and 4 points: Developing 7, 4, 3; Proficient 9, 5, 3; Excellent 10, 6, 4.
const RUBRIC = {
  assignmentInfo: { title: 'Essay 1', description: 'A short argumentative essay.', totalPoints: 20, passingThreshold: 60, weight: 20 },
  rubricLevels: LEVELS,
  criteria: [criterion('thesis', 'Thesis', 10), criterion('evidence', 'Evidence', 6), criterion('style', 'Style', 4)],
};
const BOOK = {
  projects: [
    { id: 'quiz', name: 'Quiz 1', maxPoints: 10, weight: 30 },
    { id: 'essay', name: 'Essay 1', maxPoints: 20, weight: 70 },
  ],
  students: STUDENTS.map(({ id, name, email }) => ({ id, name, email })),
  grades: {},
  metadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree' },
};
// The batch grading session the Class Manager starts, as a session file holds it.
const SESSION = {
  rubric: null,
  classList: CLASS_LIST,
  gradingSession: { active: true, classListData: CLASS_LIST, currentStudentIndex: 0, currentStudent: STUDENTS[0], startedAt: '2026-09-01T09:00:00.000Z' },
  currentStudent: STUDENTS[0],
  gradeBook: BOOK,
  activeTab: 'grading-tool',
};

describe('the Grading Tool', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const clickText = (tag, label, within) => app.page.clickText(tag, label, within);
  const card = (id) => `//section[@data-criterion="${id}"]`;
  const studentShown = (name) => eventually(async () => (await app.page.text('.qz-grading-name')) === name, { what: `${name} on the page` });
  const finalScore = () => app.page.text('[data-testid="grading-final-score"]');

  async function view(label) {
    await clickText('button', label, '//div[@aria-label="Criteria view"]');
    await eventually(async () => (await app.page.text('[aria-label="Criteria view"] .is-active'))?.trim() === label, { what: `the ${label} view` });
  }

  // The box becomes an editor when it is first pressed.
  async function typeComment(criterionId, words) {
    await app.page.click(`section[data-criterion="${criterionId}"] .qz-comment-content`);
    const box = await app.page.find(`section[data-criterion="${criterionId}"] .ProseMirror`);
    await box.sendKeys(words);
    await eventually(async () => (await app.page.text(`section[data-criterion="${criterionId}"] .ProseMirror`))?.includes(words), { what: `the comment ${words}` });
  }

  async function finalize(nextName) {
    await clickText('button', 'Finalize & Next');
    if (nextName !== undefined) await studentShown(nextName);
  }

  test('three students graded in the three views, finalised into the Grade Book column, one of them late', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'grading-'));
    const file = path.join(folder, 'eng101-session.json');
    await writeFile(file, JSON.stringify(SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await app.page.text('#qz-no-rubric-title')) === 'No Rubric Loaded', { what: 'the page without a rubric' });

    await app.page.chooseFile('grading-rubric-input', 'essay-1.json', JSON.stringify(RUBRIC), () => clickText('button', 'Load Existing Rubric'));
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Rubric "Essay 1" loaded successfully!');
    await studentShown('Ana Diaz');
    assert.equal(await app.page.text('.qz-criteria-count'), '0 of 3 graded');

    // The column the grades go to.
    // The native list of a select is the toolkit's own menu: the choice is made as its keys would.
    await app.page.script(`const select = document.querySelector('.qz-grading-column select');
      select.value = 'essay';
      select.dispatchEvent(new Event('change', { bubbles: true }));`);
    await eventually(async () => (await app.page.script('return document.querySelector(".qz-grading-column select").value')) === 'essay', { what: 'the column chosen' });

    // Ana in the Grid view: 10 + 5 + 4, and a typed comment.
    await view('Grid');
    await clickText('button', 'Excellent10points', card('thesis'));
    await clickText('button', 'Proficient5points', card('evidence'));
    await clickText('button', 'Excellent4points', card('style'));
    await typeComment('thesis', 'A clear, arguable thesis.');
    await eventually(async () => (await finalScore()) === '19', { what: 'the score 19' });
    assert.equal(await app.page.text('.qz-criteria-count'), '3 of 3 graded');
    await finalize('Ben Ode');
    assert.equal(await app.page.text('.qz-criteria-count'), '0 of 3 graded');

    // Ben in the Editor view: 7 + 4 + 3, one criterion at a time, a comment from the bank.
    await view('Editor');
    for (const [index, id] of ['thesis', 'evidence', 'style'].entries()) {
      await app.page.click(`section[data-criterion="${id}"] .qz-level-card`);
      if (id === 'thesis') {
        await clickText('button', '+ Strengths (0)', card('thesis'));
        const field = await app.page.find('section[data-criterion="thesis"] .qz-bank-foot input');
        await field.sendKeys('Organised paragraphs.', '\uE007');
        await eventually(async () => (await app.page.text('section[data-criterion="thesis"] .qz-comment-content'))?.includes('Organised paragraphs.'), { what: 'the bank comment' });
        await app.page.click('.qz-grading-name');
      }
      if (index < 2) await clickText('button', 'Next', '//div[@class="qz-criterion-nav"]');
    }
    await eventually(async () => (await finalScore()) === '14', { what: 'the score 14' });
    await finalize('Cy Park');

    // Cy in the Quick view: 9 + 4 + 3 = 16, a day late: 13.
    await view('Quick');
    await app.page.click('section[data-criterion="thesis"] .qz-quick-box[aria-label="Proficient"]');
    await app.page.click('section[data-criterion="evidence"] .qz-quick-box[aria-label="Developing"]');
    await app.page.click('section[data-criterion="style"] .qz-quick-box[aria-label="Proficient"]');
    await clickText('button', 'Add Feedback', card('style'));
    await typeComment('style', 'Vary the sentence length.');
    await eventually(async () => (await finalScore()) === '16', { what: 'the score 16' });
    await clickText('span', '24 hours late (1 day) \u2014 20% penalty');
    await eventually(async () => (await finalScore()) === '13', { what: 'the late score 13' });
    assert.equal((await app.page.text('.qz-score-penalty'))?.replace(/\s+/g, ' '), 'Late Penalty (20%)-3.2');
    assert.match(await app.page.text('.qz-timing-penalty'), /Penalty Applied:\s*20% deduction/);
    await finalize();
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Grading session completed! All students have been graded.');

    // The Grade Book's column holds the three marks, the late one with its penalty counted.
    await app.page.click('[data-tour="gradebook"]');
    const mark = (studentId) => app.page.text(`tr[data-student-id="${studentId}"] td.gradebook-cell:nth-of-type(3) .gradebook-mark`);
    await eventually(async () => (await mark('s1')) === '19/20', { what: 'the first mark' });
    assert.equal(await mark('s2'), '14/20');
    assert.equal(await mark('s3'), '13/20');
    assert.equal(await app.page.text('tr[data-student-id="s3"] td.gradebook-cell:nth-of-type(3) .gradebook-mark-penalty'), '16 before late penalty');
    assert.equal(await app.page.text('tr[data-student-id="s1"] td.gradebook-cell:nth-of-type(2) .gradebook-mark'), null);
  });
});

// A grade book written by hand or by an older version: its column named by
// `projectId`, its student ids numbers, the class list's the same ids as text.
const NUMBERED = STUDENTS.slice(0, 2).map((student, index) => ({ ...student, id: String(1001 + index) }));
const NUMBERED_LIST = { ...CLASS_LIST, students: NUMBERED, gradingProgress: NUMBERED.map(() => ({ status: 'pending', gradeType: null, lastModified: null })) };
const HAND_MADE_SESSION = {
  ...SESSION,
  classList: NUMBERED_LIST,
  gradingSession: { ...SESSION.gradingSession, classListData: NUMBERED_LIST, currentStudent: NUMBERED[0] },
  currentStudent: NUMBERED[0],
  gradeBook: {
    projects: [{ projectId: 'essay-1', name: 'Essay 1', maxPoints: 20, weight: 100 }],
    students: NUMBERED.map(({ name, email }, index) => ({ id: 1001 + index, name, email })),
    grades: {},
    metadata: { courseCode: 'ENG101', programType: 'Degree' },
  },
};

describe('the Grading Tool with a hand-written grade book', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('a column named by projectId and numeric student ids: the selector shows the column and Finalize writes the mark there', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'grading-'));
    const file = path.join(folder, 'eng101-numbered.json');
    await writeFile(file, JSON.stringify(HAND_MADE_SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await app.page.text('#qz-no-rubric-title')) === 'No Rubric Loaded', { what: 'the page without a rubric' });
    await app.page.chooseFile('grading-rubric-input', 'essay-1.json', JSON.stringify(RUBRIC), () => app.page.clickText('button', 'Load Existing Rubric'));
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Rubric "Essay 1" loaded successfully!');
    await eventually(async () => (await app.page.text('.qz-grading-name')) === 'Ana Diaz', { what: 'Ana on the page' });

    // Nothing chosen: the selector names the column the grade goes to.
    const shown = () => app.page.script('return document.querySelector(".qz-grading-column select").value');
    await eventually(async () => (await shown()) === 'essay-1', { what: 'the column found by the assignment title' });

    await app.page.clickText('button', 'Grid', '//div[@aria-label="Criteria view"]');
    for (const [id, points] of [['thesis', 10], ['evidence', 6], ['style', 4]]) {
      await app.page.clickText('button', `Excellent${points}points`, `//section[@data-criterion="${id}"]`);
    }
    await eventually(async () => (await app.page.text('[data-testid="grading-final-score"]')) === '20', { what: 'the score 20' });
    await app.page.clickText('button', 'Finalize & Next');
    await eventually(async () => (await app.page.text('.qz-grading-name')) === 'Ben Ode', { what: 'Ben on the page' });

    await app.page.click('[data-tour="gradebook"]');
    const mark = (studentId) => app.page.text(`tr[data-student-id="${studentId}"] td.gradebook-cell:nth-of-type(2) .gradebook-mark`);
    await eventually(async () => (await mark('1001')) === '20/20', { what: 'the mark in the column' });
    assert.equal(await mark('1002'), null);
  });
});


// A session as the Class Manager leaves it before grading starts: the rubric, the class list, no batch yet.
const BEFORE_GRADING = {
  rubric: RUBRIC,
  classList: CLASS_LIST,
  gradeBook: BOOK,
  activeTab: 'class-manager',
};

describe('a double click moves to one student, never grading another', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const studentShown = (name) => eventually(async () => (await app.page.text('.qz-grading-name')) === name, { what: `${name} on the page` });
  const classFinalized = () => app.page.text('[aria-label="Class Finalized"] .qz-grade-progress-label');

  test('on Start batch grading, whose second press lands on Finalize & Next, and on Finalize & Next', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'batch-'));
    const file = path.join(folder, 'eng101-before.json');
    await writeFile(file, JSON.stringify(BEFORE_GRADING));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);

    const start = await app.page.findText('button', 'Start batch grading');
    await app.page.recordClicks();
    await app.page.doubleClick(start);
    assert.match((await app.page.answerNextBox('message', null)).message, /Batch Grading Started!/);
    await studentShown('Ana Diaz');
    // The second press went to the page that opened beneath the pointer, as the second of a double click.
    const presses = await app.page.clicks();
    assert.deepEqual(presses.map(([, count]) => count), [1, 2]);
    assert.equal(presses[0][0], 'Start batch grading');
    assert.equal(await classFinalized(), 'Class Finalized: 0%');

    // Ana graded, the window scrolled down, then a double click on Finalize & Next.
    await app.page.clickText('button', 'Excellent10points', '//section[@data-criterion="thesis"]');
    await app.page.script('window.scrollTo(0, document.documentElement.scrollHeight)');
    await eventually(async () => (await app.page.script('return window.scrollY')) > 0, { what: 'the window scrolled down' });
    await app.page.recordClicks();
    await app.page.doubleClick(await app.page.find('.qz-grading-actions .qz-btn-primary'));
    await studentShown('Ben Ode');
    assert.deepEqual(await app.page.clicks(), [['Finalize & Next', 1], ['Finalize & Next', 2]]);
    await eventually(async () => (await classFinalized()) === 'Class Finalized: 33%', { what: 'one student of three finalised' });
    await eventually(async () => (await app.page.script('return window.scrollY')) === 0, { what: 'the window at the top' });
    assert.equal(await app.page.text('.qz-criteria-count'), '0 of 3 graded');
  });
});
