// The grading session the in-application benchmarks open: a fictional class
// on a rubric of four levels, with its class list and a grade book of one
// item, and the steps that open such a file and wait for it in the
// application the harness started.
import { eventually } from '../../tests/e2e/harness.mjs';

export const LEVELS = [
  { level: 'l1', name: 'Beginning', multiplier: 0.55, color: '#ef4444' },
  { level: 'l2', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'l3', name: 'Proficient', multiplier: 0.85, color: '#3b82f6' },
  { level: 'l4', name: 'Excellent', multiplier: 1, color: '#10b981' },
];

export const studentName = (index) => `Student ${String(index + 1).padStart(4, '0')}`;

function finalGrade(student, index, rubric, criteria) {
  return {
    student, course: { code: 'BENCH', name: 'Benchmark' }, assignment: { title: 'Essay 1', name: 'Essay 1', maxPoints: criteria * 5, totalPoints: criteria * 5 },
    rubricGrading: Object.fromEntries(rubric.criteria.map((criterion, c) => [criterion.id, { criterionId: criterion.id, selectedLevel: LEVELS[(index + c) % 4].level, customComments: `<p>Comment ${c} for ${student.name}.</p>` }])),
    feedback: { general: '', strengths: '', improvements: '' }, attachments: [], videoLinks: [], metadata: { lateOverrideDays: null }, latePolicy: { policyId: 'default' },
    totalScore: { rawScore: 3, finalScore: 3, finalPercentage: 60, totalMaxPoints: criteria * 5, percentage: 60 }, type: 'final', finalizedAt: '2026-09-01T10:00:00.000Z',
  };
}

/**
 * A session of `students` on a rubric of `criteria` criteria, in batch
 * grading at the first student. With `halfDone`, every other student from the
 * third on is already finalised with each criterion graded and commented, as
 * in a class half done; otherwise nothing is graded yet.
 */
export function makeSession({ students, criteria, halfDone = false }) {
  const people = Array.from({ length: students }, (_, i) => ({
    id: `st-${i + 1}`, name: studentName(i), email: `s${i + 1}@college.example`,
    component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active',
  }));
  const rubric = {
    assignmentInfo: { title: 'Essay 1', description: 'Benchmark essay', totalPoints: criteria * 5, passingThreshold: 60, weight: 20 },
    rubricLevels: LEVELS,
    criteria: Array.from({ length: criteria }, (_, i) => ({
      id: `c${i + 1}`, name: `Criterion ${i + 1}`, description: `What criterion ${i + 1} looks for.`, maxPoints: 5,
      levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name} work on criterion ${i + 1}, with <strong>detail</strong>.</p>` }])),
      feedbackLibrary: { strengths: ['Clear.', 'Well argued.'], improvements: ['Add sources.'], general: [] },
    })),
  };
  const classList = { students: people, gradingProgress: people.map(() => ({ status: 'pending', gradeType: null, lastModified: null })), courseMetadata: { courseCode: 'BENCH', courseName: 'Benchmark', programType: 'Degree' } };
  const finalGrades = {};
  if (halfDone) {
    for (const [index, student] of people.entries()) if (index > 0 && index % 2 === 0) finalGrades[student.id] = finalGrade(student, index, rubric, criteria);
  }
  const gradeBook = { projects: [{ id: 'essay', name: 'Essay 1', maxPoints: criteria * 5, weight: 100 }], students: people.map(({ id, name, email }) => ({ id, name, email })), grades: {}, metadata: { courseCode: 'BENCH', programType: 'Degree', selectedProjectId: 'essay' } };
  return {
    rubric, classList, finalGrades, gradeBook, activeTab: 'grading-tool', currentStudent: people[0],
    gradingSession: { active: true, classListData: classList, currentStudentIndex: 0, currentStudent: people[0], startedAt: '2026-09-01T09:00:00.000Z' },
  };
}

// Chooses the level `arguments[0]` on every criterion of the student shown;
// cards far from the window make their levels only when they come near, so
// each is scrolled to first.
export const GRADE_EVERY_CRITERION = `const [choice, done] = arguments;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  (async () => {
    for (let pass = 0; pass < 5; pass += 1) {
      const open = document.querySelectorAll('.qz-criterion-card:not(.is-graded)');
      if (open.length === 0) break;
      for (const card of open) {
        card.scrollIntoView({ block: 'center' });
        for (let wait = 0; wait < 300 && card.querySelector('.qz-grid-levels') === null; wait += 1) await frame();
        card.querySelectorAll('.qz-grid-levels button')[choice]?.click();
      }
      await frame();
    }
    window.scrollTo(0, 0);
    await frame();
    done();
  })();`;

/** The calls a benchmark makes on the application `app` the harness started. */
export function benchCalls(app) {
  const invoke = async (command, args) => {
    const answer = await app.page.invoke(command, args);
    if (!answer.ok) throw new Error(`${command}: ${answer.error}`);
    return answer.value;
  };
  const answerBoxes = (answers = {}) => app.page.answerPendingBoxes(answers);
  const script = (source, ...args) => app.page.script(source, ...args);
  // Whatever question New asks is answered until the page has loaded again.
  const newSession = () =>
    app.page.chooseReloadingMenuItem('file.new', () =>
      eventually(async () => (await answerBoxes().catch(() => null), app.page.isNewPage()), { what: 'a new session' }));
  return {
    invoke,
    answerBoxes,
    script,
    /** File > New, with its question answered, until the page loaded again for the new session has rendered. */
    newSession,
    /** File > New, then File > Open of `file`, until the Grading Tool shows the first student. */
    async openSession(file, what = 'the class') {
      await newSession();
      await invoke('test_menu_activate', { id: 'file.open' });
      await eventually(async () => {
        await answerBoxes({ open: file });
        return script('return document.querySelector(".qz-grading-name")?.textContent === arguments[0]', studentName(0));
      }, { what });
      await answerBoxes();
    },
  };
}
