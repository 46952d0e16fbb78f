// The Class Manager in the real application, driven like a user: a session
// with three students, two drafts and a grade book is opened; the class list
// is reloaded from a workbook made here with one student added and one gone;
// a draft is finalised and found in the Grade Book; the class grades are
// exported as CSV and read back; and a course late policy edited in the
// Policy Manager changes the late student's grade. Then a session where
// grading started over: another student's Edit keeps the marks shown as the
// first student's draft, and her row and the class's counts follow it.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { eventually, startPastStartScreens } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const XLSX = createRequire(path.join(here, '../../ui/package.json'))('@e965/xlsx');

const STUDENTS = [
  { id: 's1', name: 'Ana Diaz', email: 'ana@college.example' },
  { id: 's2', name: 'Ben Ode', email: 'ben@college.example' },
  { id: 's3', name: 'Cy Park', email: 'cy@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));
const CLASS_LIST = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', term: 'Fall' },
  fileName: 'eng101.xlsx',
};
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
const RUBRIC = {
  assignmentInfo: { title: 'Essay 1', description: 'A short essay.', totalPoints: 20, passingThreshold: 60, weight: 20 },
  rubricLevels: LEVELS,
  criteria: [
    { id: 'thesis', name: 'Thesis', description: 'The claim.', maxPoints: 10, levels: { dev: { description: 'Vague' }, exc: { description: 'Clear' } } },
    { id: 'style', name: 'Style', description: 'The prose.', maxPoints: 10, levels: { dev: { description: 'Rough' }, exc: { description: 'Smooth' } } },
  ],
};
const grading = (student, levels, metadata = {}) => ({
  student: { name: student.name, id: student.id, email: student.email },
  course: { code: 'ENG101', name: 'College English' },
  assignment: { name: 'Essay 1', dueDate: '2026-09-10', maxPoints: 20 },
  rubricGrading: Object.fromEntries(Object.entries(levels).map(([id, level]) => [id, { criterionId: id, selectedLevel: level, customComments: '' }])),
  feedback: {},
  attachments: [],
  videoLinks: [],
  metadata,
  type: 'draft',
  savedAt: '2026-09-12T10:00:00.000Z',
});
// Ana: 10 + 10 on time. Ben: 10 + 7 = 17, two days late (40 % off under the default: 10).
const SESSION = {
  rubric: RUBRIC,
  classList: CLASS_LIST,
  gradingData: { course: { code: 'ENG101', name: 'College English' } },
  drafts: {
    s1: grading(STUDENTS[0], { thesis: 'exc', style: 'exc' }),
    s2: grading(STUDENTS[1], { thesis: 'exc', style: 'dev' }, { submittedAt: '2026-09-12T12:00:00' }),
  },
  gradeBook: {
    projects: [{ id: 'essay', name: 'Essay 1', maxPoints: 20, weight: 100 }],
    students: STUDENTS.map(({ id, name, email }) => ({ id, name, email })),
    grades: {},
    metadata: { courseCode: 'ENG101', courseName: 'College English', programType: 'Degree', selectedProjectId: 'essay' },
  },
  activeTab: 'class-manager',
};

// A session where grading started over (every student "not started"), with
// marks for Ana in the record shown and no draft saved for her yet.
const STARTED_OVER = {
  rubric: RUBRIC,
  classList: { ...CLASS_LIST, gradingProgress: STUDENTS.map(() => ({ status: 'not_started', gradeType: null, lastModified: null })) },
  currentStudent: STUDENTS[0],
  gradingData: { ...grading(STUDENTS[0], { thesis: 'exc', style: 'dev' }), type: undefined, savedAt: undefined },
  activeTab: 'class-manager',
};

// The reloaded roster: Cy Park has left, Di Lund has joined.
function reloadWorkbook() {
  const rows = [
    ['ID', 'Name', 'Email', 'Program'],
    ['s1', 'Ana Diaz', 'ana@college.example', 'BA'],
    ['s2', 'Ben Ode', 'ben@college.example', 'BA'],
    ['s4', 'Di Lund', 'di@college.example', 'BA'],
  ];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), 'Roster');
  return [...XLSX.write(book, { type: 'buffer', bookType: 'xlsx' })];
}

describe('the Class Manager', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const clickText = (tag, label, within) => app.page.clickText(tag, label, within);
  const rowIds = () => app.page.script('return [...document.querySelectorAll(".cm-roster tbody tr")].map((row) => row.dataset.studentId)');
  const badge = (id) => app.page.text(`.cm-roster tr[data-student-id="${id}"] .cm-badge`);

  // The page's file chooser, given bytes made here.
  async function chooseBytes(testId, name, bytes, open) {
    await app.page.script('document.querySelector(`[data-testid="${arguments[0]}"]`).click = () => {};', testId);
    await open();
    await app.page.script(
      `const [testId, name, bytes] = arguments;
       const input = document.querySelector('[data-testid="' + testId + '"]');
       const files = new DataTransfer();
       files.items.add(new File([new Uint8Array(bytes)], name, { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }));
       input.files = files.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      testId, name, bytes);
  }

  async function exportCsv(folder, name) {
    await clickText('button', 'Export');
    await clickText('button', 'Class grades as CSV\u2026');
    const target = path.join(folder, name);
    const request = await app.page.answerNextBox('save', target);
    assert.match(request.fileName, /^ENG101_grades_\d{4}-\d{2}-\d{2}\.csv$/);
    return eventually(async () => {
      try {
        return await readFile(target, 'utf8');
      } catch {
        return null;
      }
    }, { what: 'the saved CSV' });
  }

  const csvRow = (csv, id) => csv.split('\r\n').find((line) => line.startsWith(`"`) && line.split(',')[1] === `"${id}"`);

  test('reload, finalise into the Grade Book, CSV read back, a course late policy changes a late grade', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'class-'));
    const file = path.join(folder, 'eng101-session.json');
    await writeFile(file, JSON.stringify(SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await rowIds()).length === 3, { what: 'the roster of three' });
    assert.equal(await badge('s1'), ' Draft');
    assert.equal(await app.page.text('.cm-roster-title'), 'Student Roster (3 students)');

    // Reload: one added, one gone and kept.
    await chooseBytes('class-list-reload', 'eng101-week3.xlsx', reloadWorkbook(), async () => {
      await app.page.click('button[title="More commands"]');
      await clickText('button', 'Reload class list from Excel\u2026');
    });
    await eventually(async () => (await app.page.text('[data-testid="reload-message"]')) !== null, { what: 'the reload result' });
    assert.equal(await app.page.text('[data-testid="reload-message"]'), 'Roster updated successfully.');
    const dialog = await app.page.text('.win-dialog');
    assert.match(dialog, /Roster Reload Complete/);
    assert.match(dialog, /New Students Added:Di Lund/);
    assert.match(dialog, /Students not in updated file \(1\):/);
    assert.match(dialog, /Cy Park/);
    await clickText('button', 'OK');
    assert.deepEqual(await rowIds(), ['s1', 's2', 's3', 's4']);
    assert.equal(await badge('s4'), ' Not Started');

    // Finalise Ana's draft: it is final here and in the Grade Book's column.
    await clickText('button', 'Finalize', '//tr[@data-student-id="s1"]');
    await eventually(async () => (await badge('s1')) === ' Final', { what: 'Ana final' });
    assert.equal(await app.page.text('[data-testid="cm-counts"]'), '1 / 1');
    await app.page.click('[data-tour="gradebook"]');
    await eventually(async () => (await app.page.text('tr[data-student-id="s1"] td.gradebook-cell .gradebook-mark'))?.startsWith('20/'), { what: "Ana's 20 in the Grade Book" });
    assert.ok(await app.page.find('tr[data-student-id="s4"]'), 'Di Lund joined the grade book');

    // The CSV: Ana 20/20, Ben late 10/20 (17 less 40 %, rounded), Di ungraded.
    await app.page.click('[data-tour="class-manager"]');
    await eventually(async () => (await rowIds()).length === 4, { what: 'the roster again' });
    const csv = await exportCsv(folder, 'first.csv');
    const lines = csv.split('\r\n');
    assert.equal(lines[0], '"#","Student ID","Student Name","Email","Program","Status","Grade Type","Numeric Grade","Letter Grade","Percentage","Last Modified"');
    assert.equal(lines.length, 5);
    assert.match(csvRow(csv, 's1'), /"completed_final","final","20\/20","A\+","100%"/);
    assert.match(csvRow(csv, 's2'), /"completed_draft","draft","10\/20","F","50%"/);
    assert.match(csvRow(csv, 's4'), /"pending","N\/A","N\/A","N\/A","N\/A","Never"$/);

    // A course late policy for ENG101 that takes 10 % on day 2.
    await app.page.click('[data-tour="policy-manager"]');
    await clickText('button', 'Late policies 1');
    const code = await app.page.find('[data-testid="course-late-code"]');
    assert.equal(await code.getAttribute('value'), 'ENG101');
    const penalties = await driver().findElements(By.css('.pm-course input[aria-label="Penalty (0 - 1)"]'));
    await app.page.replaceText(penalties[1], '0.1');
    await clickText('button', 'Save Late Policy');
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Late policy saved for this course.');
    await eventually(async () => (await app.page.text('.pm-session'))?.includes('ENG101 has its own late policy (1 day 20% · 2 days 10% · 3+ days 100%)'), {
      what: 'the course policy named in the session panel',
      // Found again: saving draws the course's fields anew.
      seen: async () => ({
        panel: await app.page.text('.pm-session'),
        penalties: await Promise.all((await driver().findElements(By.css('.pm-course input[aria-label="Penalty (0 - 1)"]'))).map((field) => field.getAttribute('value'))),
      }),
    });

    await app.page.click('[data-tour="class-manager"]');
    await eventually(async () => (await rowIds()).length === 4, { what: 'the roster again' });
    const after = await exportCsv(folder, 'second.csv');
    // 17 less 10 % is 15.3, a whole 15.
    assert.match(csvRow(after, 's2'), /"15\/20","[A-F][+-]?","75%"/);
    assert.match(csvRow(after, 's1'), /"20\/20"/);
  });

  test("another student's Edit keeps Ana's marks as her draft, and her row and the counts follow it", async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'started-over-'));
    const file = path.join(folder, 'eng101-started-over.json');
    await writeFile(file, JSON.stringify(STARTED_OVER));
    await app.page.chooseMenuItem('file.open');
    // "Don't Save" for the session before, when it has changes, and the file.
    await eventually(async () => {
      await app.page.answerPendingBoxes({ open: file });
      return (await badge('s1')) === ' Not Started' && (await app.page.text('[data-testid="cm-counts"]')) === '0 / 0';
    }, { what: 'the roster, all not started' });

    const row = (id) => `//tr[@data-student-id="${id}"]`;
    await clickText('button', 'Edit', row('s3'));
    await eventually(async () => (await app.page.text('.qz-grading-name')) === 'Cy Park', { what: 'Cy in the Grading Tool' });
    await app.page.click('[data-tour="class-manager"]');
    await eventually(async () => (await badge('s1')) === ' Draft', { what: "Ana's draft" });
    assert.equal(await app.page.text('[data-testid="cm-counts"]'), '0 / 1');
    // Her row offers what a draft's row offers.
    assert.ok(await app.page.findText('button', 'Finalize', row('s1')));
  });
});
