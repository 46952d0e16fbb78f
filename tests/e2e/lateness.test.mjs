// One final score for a late student in the real application: a session whose
// rubric has a due date, with no due date in Assignment Details or in the
// student's draft, and a submission two days after it. The Grading Tool, the
// Grade Book after Finalize, the class CSV and the student's report agree.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, startPastStartScreens } from './harness.mjs';

const STUDENTS = [
  { id: 's1', name: 'Ana Diaz', email: 'ana@college.example' },
  { id: 's2', name: 'Ben Ode', email: 'ben@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));
const RUBRIC = {
  assignmentInfo: { title: 'Essay 1', description: 'A short essay.', totalPoints: 20, passingThreshold: 60, weight: 20, dueDate: '2026-09-01' },
  rubricLevels: [
    { level: 'dev', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
    { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
  ],
  criteria: [
    { id: 'thesis', name: 'Thesis', description: 'The claim.', maxPoints: 10, levels: { dev: { description: 'Vague' }, exc: { description: 'Clear' } } },
    { id: 'style', name: 'Style', description: 'The prose.', maxPoints: 10, levels: { dev: { description: 'Rough' }, exc: { description: 'Smooth' } } },
  ],
};
// Full marks, handed in on the third, local time.
const ANA = {
  student: { name: 'Ana Diaz', id: 's1', email: 'ana@college.example' },
  course: { code: 'ENG101', name: 'College English' },
  assignment: { name: 'Essay 1', title: 'Essay 1', dueDate: '', dueAt: '', maxPoints: 20 },
  rubricGrading: { thesis: { criterionId: 'thesis', selectedLevel: 'exc', customComments: '' }, style: { criterionId: 'style', selectedLevel: 'exc', customComments: '' } },
  feedback: {},
  attachments: [],
  videoLinks: [],
  metadata: { submittedAt: '2026-09-03T10:00:00' },
  type: 'draft',
  savedAt: '2026-09-03T11:00:00.000Z',
};
const SESSION = {
  rubric: RUBRIC,
  classList: {
    students: STUDENTS,
    gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
    courseMetadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', term: 'Fall' },
    fileName: 'eng101.xlsx',
  },
  gradingData: { course: { code: 'ENG101', name: 'College English' } },
  drafts: { s1: ANA },
  gradeBook: {
    projects: [{ id: 'essay', name: 'Essay 1', maxPoints: 20, weight: 100 }],
    students: STUDENTS.map(({ id, name, email }) => ({ id, name, email })),
    grades: {},
    metadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', selectedProjectId: 'essay' },
  },
  activeTab: 'class-manager',
};

describe('a student late against the rubric\u2019s due date only', () => {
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
  const rowIds = () => app.page.script('return [...document.querySelectorAll(".cm-roster tbody tr")].map((row) => row.dataset.studentId)');

  async function saved(folder, name, press) {
    await press();
    const target = path.join(folder, name);
    await app.page.answerNextBox('save', target);
    return eventually(async () => {
      try {
        return await readFile(target, 'utf8');
      } catch {
        return null;
      }
    }, { what: `the saved ${name}` });
  }

  test('has 12/20, C, 60 % in the Grading Tool, the Grade Book, the class CSV and the report', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'late-'));
    const file = path.join(folder, 'eng101-session.json');
    await writeFile(file, JSON.stringify(SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await rowIds()).length === 2, { what: 'the roster of two' });

    await clickText('button', 'Edit', '//tr[@data-student-id="s1"]');
    await eventually(async () => (await app.page.text('[data-testid="grading-final-score"]')) === '12', {
      what: "Ana's final score in the Score Summary",
      seen: () => app.page.text('[data-testid="grading-final-score"]'),
    });
    const summary = await app.page.text('.qz-score-summary');
    assert.match(summary, /Late Penalty \(40%\)/);
    assert.match(summary, /60%/);
    assert.match(summary, /Letter Grade: C/);
    assert.match(await app.page.text('.qz-details-summary'), /Due 2026-09-01$/);

    // Opened with Edit, Ana is the only student of the grading: Finalize ends it.
    await clickText('button', 'Finalize & Next');
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Grading session completed! All students have been graded.');
    await eventually(async () => (await rowIds()).length === 2, { what: 'the Class Manager after Finalize' });
    await app.page.click('[data-tour="gradebook"]');
    await eventually(async () => (await app.page.text('tr[data-student-id="s1"] td.gradebook-cell .gradebook-mark')) === '12/20', {
      what: "Ana's 12 in the Grade Book",
      seen: () => app.page.text('tr[data-student-id="s1"] td.gradebook-cell'),
    });
    assert.equal(await app.page.text('tr[data-student-id="s1"] td.gradebook-cell .gradebook-mark-percent'), '60% (C)');

    await app.page.click('[data-tour="class-manager"]');
    await eventually(async () => (await rowIds()).length === 2, { what: 'the roster again' });
    const csv = await saved(folder, 'grades.csv', async () => {
      await clickText('button', 'Export');
      await clickText('button', 'Class grades as CSV\u2026');
    });
    const ana = csv.split('\r\n').find((line) => line.split(',')[1] === '"s1"');
    assert.match(ana, /"completed_final","final","12\/20","C","60%"/);

    const report = await saved(folder, 'ana.html', () => clickText('button', 'Export', '//tr[@data-student-id="s1"]'));
    assert.match(report, /12\.0 \/ 20 \(60\.0%\)/);
    assert.match(report, /Late Submission Policy Applied/);
  });
});
