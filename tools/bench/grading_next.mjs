// Grading Tool benchmark in the real application: moving to the next student
// in a class of 300 with a rubric of 20 criteria against a class of 5 with 3,
// each opened fresh from File > Open as a session file. Per class the median
// of repeated runs of Finalize & Next (until the next student's record shows)
// and of picking a student with Previous Student (the same), timed inside the
// page from the click to the frame after the change. Prints each ratio
// against the small class; the aim is 1.5 or less.
//   node tools/bench/grading_next.mjs [runs]
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';

const runs = Number(process.argv[2] ?? 7);
const CLASSES = [
  { name: 'small', students: 5, criteria: 3 },
  { name: 'large', students: 300, criteria: 20 },
];
const LEVELS = [
  { level: 'l1', name: 'Beginning', multiplier: 0.55, color: '#ef4444' },
  { level: 'l2', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'l3', name: 'Proficient', multiplier: 0.85, color: '#3b82f6' },
  { level: 'l4', name: 'Excellent', multiplier: 1, color: '#10b981' },
];

// Every other student already finalised with every criterion graded and commented, as in a class half done.
function makeSession({ students, criteria }) {
  const people = Array.from({ length: students }, (_, i) => ({
    id: `st-${i + 1}`, name: `Student ${String(i + 1).padStart(4, '0')}`, email: `s${i + 1}@college.example`,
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
  for (const [index, student] of people.entries()) {
    if (index % 2 === 1) continue;
    if (index === 0) continue;
    finalGrades[student.id] = {
      student, course: { code: 'BENCH', name: 'Benchmark' }, assignment: { title: 'Essay 1', name: 'Essay 1', maxPoints: criteria * 5, totalPoints: criteria * 5 },
      rubricGrading: Object.fromEntries(rubric.criteria.map((criterion, c) => [criterion.id, { criterionId: criterion.id, selectedLevel: LEVELS[(index + c) % 4].level, customComments: `<p>Comment ${c} for ${student.name}.</p>` }])),
      feedback: { general: '', strengths: '', improvements: '' }, attachments: [], videoLinks: [], metadata: { lateOverrideDays: null }, latePolicy: { policyId: 'default' },
      totalScore: { rawScore: 3, finalScore: 3, finalPercentage: 60, totalMaxPoints: criteria * 5, percentage: 60 }, type: 'final', finalizedAt: '2026-09-01T10:00:00.000Z',
    };
  }
  const gradeBook = { projects: [{ id: 'essay', name: 'Essay 1', maxPoints: criteria * 5, weight: 100 }], students: people.map(({ id, name, email }) => ({ id, name, email })), grades: {}, metadata: { courseCode: 'BENCH', programType: 'Degree', selectedProjectId: 'essay' } };
  return {
    rubric, classList, finalGrades, gradeBook, activeTab: 'grading-tool', currentStudent: people[0],
    gradingSession: { active: true, classListData: classList, currentStudentIndex: 0, currentStudent: people[0], startedAt: '2026-09-01T09:00:00.000Z' },
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Clicks the button and answers the milliseconds until the student's name changed and the next frame was drawn.
const TIMED_CLICK = `const [selector, done] = arguments;
  const name = document.querySelector('.qz-grading-name');
  const before = name.textContent;
  const started = performance.now();
  const observer = new MutationObserver(() => {
    if (name.textContent === before) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - started), 0));
  });
  observer.observe(name, { childList: true, characterData: true, subtree: true });
  document.querySelector(selector).click();`;

async function main() {
  const { desktop, app } = await startPastStartScreens();
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const invoke = async (command, args) => {
    const answer = await app.page.invoke(command, args);
    if (!answer.ok) throw new Error(`${command}: ${answer.error}`);
    return answer.value;
  };
  const answerBoxes = (open) => app.page.answerPendingBoxes({ open });
  const script = (source, ...args) => app.page.script(source, ...args);

  try {
    const results = {};
    for (const spec of CLASSES) {
      const file = path.join(folder, `${spec.name}.json`);
      await writeFile(file, JSON.stringify(makeSession(spec)));
      await invoke('test_menu_activate', { id: 'file.new' });
      await eventually(async () => (await answerBoxes(), true), { what: 'a new session' });
      await invoke('test_menu_activate', { id: 'file.open' });
      await eventually(async () => {
        await answerBoxes(file);
        return script('return document.querySelector(".qz-grading-name")?.textContent === "Student 0001"');
      }, { timeoutMs: 60000, what: `the ${spec.name} class` });
      await answerBoxes();
      const times = { finalize: [], pick: [] };
      for (let run = 0; run < runs + 1; run += 1) {
        // A level on every criterion of the first student, then Finalize & Next to the second and back.
        // Cards far from the window make their levels only when they come near: each is scrolled to first.
        await app.page.asyncScript(`const [choice, done] = arguments;
          const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
          (async () => {
            for (let pass = 0; pass < 5; pass += 1) {
              for (const card of document.querySelectorAll('.qz-criterion-card:not(.is-graded)')) {
                card.scrollIntoView({ block: 'center' });
                for (let wait = 0; wait < 300 && card.querySelector('.qz-grid-levels') === null; wait += 1) await frame();
                card.querySelectorAll('.qz-grid-levels button')[choice]?.click();
                await frame();
              }
            }
            window.scrollTo(0, 0);
            await frame();
            await frame();
            done();
          })();`, run % 4);
        await eventually(() => script('return document.querySelector(".qz-criteria-count")?.textContent.startsWith(arguments[0])', `${spec.criteria} of`), { what: 'every criterion graded' });
        const finalize = await app.page.asyncScript(TIMED_CLICK, '.qz-grading-actions .qz-btn-primary');
        await answerBoxes();
        const pick = await app.page.asyncScript(TIMED_CLICK, '.qz-grading-position button:first-child');
        if (run > 0) {
          times.finalize.push(finalize);
          times.pick.push(pick);
        }
      }
      results[spec.name] = { finalize: median(times.finalize), pick: median(times.pick) };
      console.log(`${spec.name} (${spec.students} students × ${spec.criteria} criteria): Finalize & Next ${results[spec.name].finalize.toFixed(1)} ms, picking a student ${results[spec.name].pick.toFixed(1)} ms`);
    }
    for (const step of ['finalize', 'pick']) {
      const ratio = results.large[step] / results.small[step];
      console.log(`${step === 'finalize' ? 'Finalize & Next' : 'Picking a student'}: ${ratio.toFixed(2)}× the small class (aim: ≤ 1.5×)`);
    }
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
