// Picking a student in the real application: a class of 300 on a rubric of
// 20 criteria against a class of 5 on 3, the two opened in turn from
// File > Open as session files (half the class already finalised). Each
// round times, from the click to the frame after the change was painted:
// Finalize & Next; Previous and Next in the Grading Tool; a visit to the
// Class Manager until its roster is painted; Edit/View of a student there
// until the Grading Tool shows that student; and "Open grading rubric" in a
// Grade Book cell until the same. Prints medians, ranges, each ratio against
// the small class and the load average. With a pause, each click comes that
// many seconds after the last work, as a grader's after reading: the window
// collects and empties the page's caches in such a pause, and the click finds
// them so.
//   node tools/bench/grading_next.mjs [runs] [pause in seconds]
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';
import { PAINTED_HELPER, loadWatch, ratioLine } from './benchStats.mjs';
import { GRADE_EVERY_CRITERION, benchCalls, makeSession, studentName } from './benchSession.mjs';

const runs = Number(process.argv[2] ?? 7);
const PAUSE_MS = Number(process.argv[3] ?? 0) * 1000;
const CLASSES = [
  { name: 'small', students: 5, criteria: 3 },
  { name: 'large', students: 300, criteria: 20 },
];
// Students picked from the Class Manager and the Grade Book: one finalised, one not started, in both classes.
const PICKED = [2, 3];

// What the timed clicks wait for, in the page: the Grading Tool showing the
// student named; the Class Manager's roster painted with every row, or where
// only the rows in view are drawn, the roster of all of them with its first rows.
const SHOWN_HELPER = `window.__benchShown = {
  grading: (name) => document.querySelector('[data-kept-page="grading-tool"]')?.hidden === false
    && document.querySelector('.qz-grading-name')?.textContent === name,
  roster: (students) => {
    const table = document.querySelector('.cm-roster');
    if (table === null) return false;
    const rows = table.querySelectorAll('tbody tr[data-student-id]').length;
    return rows === students || (table.getAttribute('aria-rowcount') === String(students + 1) && rows > 0);
  },
};`;

// Clicks `target` (a selector or an element) and answers the milliseconds
// from the click until the frame after the one where the condition `shown`
// of __benchShown, given `value`, first held was painted.
const TIMED_CLICK = `const [target, shown, value, done] = arguments;
  const element = typeof target === 'string' ? document.querySelector(target) : target;
  const holds = () => window.__benchShown[shown](value);
  const started = performance.now();
  const observer = new MutationObserver(() => {
    if (!holds()) return;
    observer.disconnect();
    window.__benchPainted(started).then(done);
  });
  observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  element.click();`;

async function main() {
  const { desktop, app } = await startPastStartScreens();
  await app.driver.manage().setTimeouts({ script: 300000 });
  await app.page.invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 }).catch(() => null);
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const { answerBoxes, script, openSession } = benchCalls(app);
  // A command is work to the window, so the pause is counted from one.
  const pause = async () => {
    if (PAUSE_MS === 0) return;
    await app.page.invoke('test_window_state');
    await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
  };
  const timedClick = async (target, shown, value) => {
    await pause();
    return app.page.asyncScript(TIMED_CLICK, target, shown, value);
  };
  const load = loadWatch();
  const CASES = {
    finalize: 'Finalize & Next',
    move: 'Previous/Next Student',
    visit: 'a Class Manager visit, until the roster is painted',
    fromClassManager: 'picking a student in the Class Manager',
    fromGradebook: 'picking a student in the Grade Book',
  };

  try {
    const files = {};
    const times = {};
    for (const spec of CLASSES) {
      files[spec.name] = path.join(folder, `${spec.name}.json`);
      await writeFile(files[spec.name], JSON.stringify(makeSession({ ...spec, halfDone: true })));
      times[spec.name] = Object.fromEntries(Object.keys(CASES).map((key) => [key, []]));
    }
    for (let run = 0; run < runs + 1; run += 1) {
      // The two sizes take turns, the first alternating, so a drift in the load is fair to both.
      for (const spec of run % 2 ? [...CLASSES].reverse() : CLASSES) {
        const sample = {};
        const add = (key, value) => (sample[key] ??= []).push(value);
        await openSession(files[spec.name], `the ${spec.name} class`);
        await script(PAINTED_HELPER);
        await script(SHOWN_HELPER);

        await app.page.asyncScript(GRADE_EVERY_CRITERION, run % 4);
        await eventually(() => script('return document.querySelector(".qz-criteria-count")?.textContent.startsWith(arguments[0])', `${spec.criteria} of`), { what: 'every criterion graded' });
        add('finalize', await timedClick('.qz-grading-actions .qz-btn-primary', 'grading', studentName(1)));
        await answerBoxes();
        add('move', await timedClick('.qz-grading-position button:first-child', 'grading', studentName(0)));
        add('move', await timedClick('.qz-grading-position button:last-child', 'grading', studentName(1)));
        add('move', await timedClick('.qz-grading-position button:first-child', 'grading', studentName(0)));

        for (const picked of PICKED) {
          add('visit', await timedClick('nav.qz-sidebar [data-tour="class-manager"]', 'roster', spec.students));
          const edit = await app.page.find(`.cm-roster tr[data-student-id="st-${picked + 1}"] .cm-actions button`);
          add('fromClassManager', await timedClick(edit, 'grading', studentName(picked)));
        }

        await script('document.querySelector(\'nav.qz-sidebar [data-tour="gradebook"]\').click()');
        for (const picked of PICKED) {
          if (!(await script('return document.querySelector(\'[data-kept-page="gradebook"]\')?.hidden === false'))) {
            await script('document.querySelector(\'nav.qz-sidebar [data-tour="gradebook"]\').click()');
          }
          const menu = await app.page.find(`tr[data-student-id="st-${picked + 1}"] button.gradebook-cell-menu`);
          await app.page.press(menu);
          const item = await app.page.findText('button', 'Open grading rubric');
          add('fromGradebook', await timedClick(item, 'grading', studentName(picked)));
        }

        load.sample();
        if (run === 0) continue; // warms the caches
        for (const [key, values] of Object.entries(sample)) times[spec.name][key].push(...values);
      }
    }

    const { small, large } = times;
    for (const [key, label] of Object.entries(CASES)) {
      console.log(ratioLine(`${label} (300 × 20 against 5 × 3)`, small[key], large[key], key === 'visit' ? 2 : 1.5));
    }
    console.log(load.line());
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
