// File > New in the real application, and the main pages' first use after it.
// New: from choosing it until the frame after Home was painted, on the page
// loaded again (as the program does) and on the page kept (as it did before,
// by the test build's benchmark switch), the two ways taking turns after a
// class of 100 × 10 was opened. Then, on the page loaded again, each main
// page's first use right after New beside a later use of it on the same page:
// the 300 × 20 session opened from File > Open until the Grading Tool shows
// its first student, a Class Manager visit, a Rubric Builder visit, and a
// 500 × 40 grade book opened until its table is painted; the later use
// follows a New on the page kept, so each use follows the same steps. A grader's first act
// after New comes a moment later (choosing a file alone takes longer), so
// each use comes PAUSE_MS after the last. Prints medians, ranges and ratios.
//   node tools/bench/new_session.mjs [runs]
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';
import { PAINTED_HELPER, loadWatch, median, summary } from './benchStats.mjs';
import { benchCalls, makeSession, studentName } from './benchSession.mjs';
import { memoryOf } from './processMemory.mjs';
import { mallocOf, regionLine, regionsOf } from './regionMemory.mjs';

const runs = Number(process.argv[2] ?? 5);
const PAUSE_MS = 2000;
const pause = () => new Promise((resolve) => setTimeout(resolve, PAUSE_MS));

// A session of the grade book alone, 500 students × 40 items, shown on the Grade Book.
function makeBookSession({ students, items }) {
  const projects = Array.from({ length: items }, (_, i) => ({ id: `item-${i + 1}`, name: `Item ${i + 1}`, maxPoints: 50, weight: 100 / items }));
  const people = Array.from({ length: students }, (_, i) => ({ id: `st-${i + 1}`, name: studentName(i), email: `s${i + 1}@college.example` }));
  const grades = Object.fromEntries(people.map((student, row) => [student.id, Object.fromEntries(projects.map((item, column) => {
    const raw = (row * 7 + column * 3) % 51;
    return [item.id, { rawScore: raw, percentage: Math.round((raw / 50) * 100), letterGrade: '' }];
  }))]));
  return { gradeBook: { projects, students: people, grades, metadata: { courseCode: 'BENCH', courseName: 'Benchmark', programType: 'Degree' } }, activeTab: 'gradebook' };
}

// Page side: runs the act `arguments[0]` names and answers the milliseconds from
// it until the frame after the one where `arguments[1]` (a function's source) holds.
const TIMED_SCRIPT = `const [act, condition, argument, done] = arguments;
  const holds = window.__benchHolds[condition];
  const host = window.__SCOREHARBOUR__;
  const started = performance.now();
  let finished = false;
  const check = () => {
    if (finished || !holds(argument)) return;
    finished = true;
    observer.disconnect();
    window.__benchPainted(started).then(done);
  };
  const observer = new MutationObserver(check);
  observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
  if (act.menu) host.invoke('test_menu_activate', { id: act.menu });
  else host.invoke('test_dialog_answer', { index: act.box, answer: act.open });`;

const visible = (css) => `{ const found = document.querySelector(${JSON.stringify(css)}); return !!found && found.offsetParent !== null && !document.documentElement.inert; }`;
const CONDITIONS = {
  home: visible('section[data-page="home"]'),
  grading: `{ return document.querySelector('.qz-grading-name')?.textContent === argument && document.querySelector('.qz-criterion-card') !== null; }`,
  classManager: visible('section[data-page="class-manager"] tr[data-student-id]'),
  rubricBuilder: visible('section[data-page="rubric-creator"] td.qz-rg-cell'),
  // Every row, or where only the rows in view are drawn, the table of all of them with its first rows.
  gradebook: `{ const table = document.querySelector('.gradebook-table');
    if (table === null || table.offsetParent === null) return false;
    const rows = table.querySelectorAll('tbody tr[data-student-id]').length;
    return rows === argument || (rows > 0 && table.getAttribute('aria-rowcount') === String(argument + 1)); }`,
};
// Page side: the conditions as functions (the page's own policy lets no text become code).
const CONDITIONS_HELPER = `window.__benchHolds = { ${Object.entries(CONDITIONS).map(([name, body]) => `${name}: (argument) => ${body}`).join(',\n')} };`;

// Page side, on the page loaded again: the milliseconds from the time the old page stored until the new one showed Home.
const SHOWN_AFTER_RELOAD = `const shown = performance.getEntriesByName('scoreharbour:show')[0];
  if (shown === undefined) return null;
  return performance.timeOrigin + shown.startTime - Number(sessionStorage.getItem('bench.chosen'));`;

const PHASES = `const chosen = Number(sessionStorage.getItem('bench.chosen'));
  const at = (time) => (performance.timeOrigin + time - chosen).toFixed(0);
  const mark = (name) => at(performance.getEntriesByName(name)[0]?.startTime ?? NaN);
  const navigation = performance.getEntriesByType('navigation')[0];
  return 'navigation ' + at(0) + ' ms, document parsed ' + at(navigation.domInteractive) + ', script started ' + mark('scoreharbour:start') +
    ', stored state in ' + mark('scoreharbour:loaded') + ', render ' + mark('scoreharbour:render') + ', committed ' + mark('scoreharbour:committed') + ', painted ' + mark('scoreharbour:show');`;

async function main() {
  const { desktop, app } = await startPastStartScreens();
  await app.driver.manage().setTimeouts({ script: 300000 });
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const { invoke, script, answerBoxes, openSession } = benchCalls(app);
  const load = loadWatch();
  const files = { small: path.join(folder, 'small.json'), grading: path.join(folder, 'grading.json'), book: path.join(folder, 'book.json') };
  await writeFile(files.small, JSON.stringify(makeSession({ students: 100, criteria: 10 })));
  await writeFile(files.grading, JSON.stringify(makeSession({ students: 300, criteria: 20 })));
  await writeFile(files.book, JSON.stringify(makeBookSession({ students: 500, items: 40 })));

  const timed = async (act, condition, argument = null) => {
    await script(PAINTED_HELPER);
    await script(CONDITIONS_HELPER);
    if (act.open) {
      await invoke('test_menu_activate', { id: 'file.open' });
      ({ index: act.box } = await eventually(async () => {
        const log = await invoke('test_dialog_log');
        // The question about the changes first: they are not saved.
        const question = log.findIndex((entry) => entry.type === 'choose' && !('answer' in entry));
        if (question >= 0) await invoke('test_dialog_answer', { index: question, answer: log[question].buttons.indexOf("Don't Save") });
        const index = log.findIndex((entry) => entry.type === 'open' && !('answer' in entry));
        return index >= 0 ? { index } : null;
      }, { what: 'the open box', seen: () => invoke('test_dialog_log') }));
    }
    const took = await app.page.asyncScript(TIMED_SCRIPT, act, condition, argument);
    await answerBoxes();
    return took;
  };
  // File > New as the program does it (the page loaded again) or as it did (the page kept).
  const newSession = async (keep) => {
    await script('window.__SCOREHARBOUR__.benchmark.keepPageAtNew = arguments[0]', keep);
    if (keep) {
      const took = await timed({ menu: 'file.new' }, 'home');
      await script('window.__SCOREHARBOUR__.benchmark.keepPageAtNew = false');
      return took;
    }
    await app.page.markPage();
    await script(`sessionStorage.setItem('bench.chosen', String(performance.timeOrigin + performance.now()));
      window.__SCOREHARBOUR__.invoke('test_menu_activate', { id: 'file.new' });`);
    await eventually(() => app.page.isNewPage(), { what: 'the page loaded again' });
    const took = await eventually(() => script(SHOWN_AFTER_RELOAD), { what: 'Home on the new page' });
    // BENCH_PHASES=1: where the time went, on the new page's clock: its navigation, its script run, its stored state in, its render and its paint.
    if (process.env.BENCH_PHASES === '1') console.log(`  New on the page loaded again: ${await script(PHASES)}`);
    return took;
  };
  const uses = {
    grading: (file = files.grading) => timed({ open: file }, 'grading', studentName(0)),
    classManager: () => timed({ menu: 'view.tab.class-manager' }, 'classManager'),
    rubricBuilder: () => timed({ menu: 'view.tab.rubric-creator' }, 'rubricBuilder'),
    gradebook: () => timed({ open: files.book }, 'gradebook', 500),
  };
  const home = () => timed({ menu: 'view.tab.home' }, 'home');
  // The host process 10 s after a New (the pause after it trims its allocator), with BENCH_MALLOC_INFO=1 its allocator's own account.
  const hostMemory = async () => {
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const [host] = (await app.processes()).filter(({ name }) => name === 'scoreharbour').map(({ pid }) => pid);
    const held = process.env.BENCH_MALLOC_INFO === '1' ? await mallocOf(host) : null;
    return { anon: (await memoryOf([host])).hostAnon, regions: regionLine(await regionsOf(host)), held };
  };
  const hostLine = ({ anon, regions, held }) =>
    `${anon.toFixed(1)} MB (${regions}${held ? `; allocator: ${held.system.toFixed(1)} MB taken in ${held.arenas} arenas, ${held.free.toFixed(1)} MB of it free` : ''})`;

  try {
    await newSession(false);
    const hostAtStart = await hostMemory();
    const news = { kept: [], reloaded: [] };
    const first = Object.fromEntries(Object.keys(uses).map((name) => [name, []]));
    const later = Object.fromEntries(Object.keys(uses).map((name) => [name, []]));
    for (let run = 0; run < runs + 1; run += 1) {
      // New both ways, the first alternating, each after the small class was opened.
      for (const keep of run % 2 ? [true, false] : [false, true]) {
        await openSession(files.small);
        await pause();
        const took = await newSession(keep);
        if (run > 0) news[keep ? 'kept' : 'reloaded'].push(took);
      }
      // The page is now loaded again for a new session: each main page's first use; then, after New on
      // the page kept, so that each use follows the same steps, a later one.
      for (const times of [first, later]) {
        if (times === later) {
          await pause();
          await newSession(true);
        }
        for (const name of Object.keys(uses)) {
          await pause();
          const took = await uses[name]();
          if (run > 0) times[name].push(took);
          if (name === 'classManager') await home();
        }
      }
      load.sample();
    }
    const ratio = (a, b) => (median(a) / median(b)).toFixed(2);
    console.log(`File > New to Home shown: page kept ${summary(news.kept)}; page loaded again ${summary(news.reloaded)}; ratio ${ratio(news.reloaded, news.kept)} (aim ≤ 3×)`);
    const labels = { grading: 'the 300 × 20 session opened to its first student', classManager: 'a Class Manager visit', rubricBuilder: 'a Rubric Builder visit', gradebook: 'the 500 × 40 grade book opened' };
    for (const name of Object.keys(uses)) {
      console.log(`${labels[name]}: first use after New ${summary(first[name])}; later use ${summary(later[name])}; ratio ${ratio(first[name], later[name])} (aim ≤ 1.25×)`);
    }
    await newSession(false);
    const hostAtEnd = await hostMemory();
    console.log(`the host process, Pss_Anon after a New: at the start ${hostLine(hostAtStart)}; after the runs ${hostLine(hostAtEnd)}; ratio ${(hostAtEnd.anon / hostAtStart.anon).toFixed(2)}`);
    console.log(load.line());
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
