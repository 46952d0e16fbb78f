// Grade Book benchmark in the real application: a book of 500 students ×
// 40 items against one of 5 × 4, each opened fresh from File > Open, the two
// sizes taking turns. Per book: opening the page, from the answer to the open
// box until the frame after the table with its rows was painted; Enter in a
// mark's cell, from the key until the frame after the student's course grade
// shows it was painted; and the Excel export, from the click until the save
// box asks where to put it. Prints medians, ranges and each ratio against the
// small book, and the load average.
//   node tools/bench/gradebook.mjs [runs]
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { createRequire } from 'node:module';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';
import { PAINTED_HELPER, loadWatch, ratioLine } from './benchStats.mjs';
import { benchCalls } from './benchSession.mjs';

// The WebDriver client the end-to-end tests install.
const { By, Key } = createRequire(new URL('../../tests/e2e/package.json', import.meta.url))('selenium-webdriver');

const runs = Number(process.argv[2] ?? 7);
const BOOKS = [
  { name: 'small', students: 5, items: 4 },
  { name: 'large', students: 500, items: 40 },
];

// Every cell marked, so the course grades and statistics have all there is to work on.
function makeBook({ students, items }) {
  const projects = Array.from({ length: items }, (_, i) => ({ id: `item-${i + 1}`, name: `Item ${i + 1}`, maxPoints: 50, weight: 100 / items }));
  const people = Array.from({ length: students }, (_, i) => ({ id: `st-${i + 1}`, name: `Student ${String(i + 1).padStart(4, '0')}`, studentNumber: String(100000 + i), email: `s${i + 1}@college.example` }));
  const grades = {};
  for (const [row, student] of people.entries()) {
    grades[student.id] = {};
    for (const [column, item] of projects.entries()) {
      const raw = (row * 7 + column * 3) % 51;
      grades[student.id][item.id] = { rawScore: raw, percentage: Math.round((raw / 50) * 100), letterGrade: '' };
    }
  }
  return { projects, students: people, grades, metadata: { courseCode: 'BENCH', courseName: 'Benchmark', programType: 'Degree' } };
}

// Answers the open box and resolves with the milliseconds until the frame
// after the one holding the book's table (every row, or where only the rows
// in view are drawn, the table of all of them with its first rows).
const OPEN_SCRIPT = `const [index, file, students, done] = arguments;
  const shown = () => {
    const table = document.querySelector('.gradebook-table');
    if (table === null) return false;
    const rows = table.querySelectorAll('tbody tr[data-student-id]').length;
    return rows === students || (table.getAttribute('aria-rowcount') === String(students + 1) && rows > 0);
  };
  const started = performance.now();
  const observer = new MutationObserver(() => {
    if (!shown()) return;
    observer.disconnect();
    window.__benchPainted(started).then(done);
  });
  observer.observe(document.body, { subtree: true, childList: true, attributes: true });
  window.__SCOREHARBOUR__.invoke('test_dialog_answer', { index, answer: file });`;

// Waits for the next Enter and resolves, in window.__benchTyped, with the
// milliseconds from its key event until the frame after the one where the
// student's course grade changed.
const TYPE_SCRIPT = `const row = document.querySelector('tr[data-student-id="' + arguments[0] + '"]');
  const before = row.querySelector('.gradebook-final').textContent;
  window.__benchTyped = new Promise((resolve) => {
    let pressed = null;
    const onKey = (event) => {
      if (event.key !== 'Enter') return;
      pressed = event.timeStamp;
      document.removeEventListener('keydown', onKey, true);
    };
    document.addEventListener('keydown', onKey, true);
    const observer = new MutationObserver(() => {
      if (pressed === null || row.querySelector('.gradebook-final').textContent === before) return;
      observer.disconnect();
      window.__benchPainted(pressed).then(resolve);
    });
    observer.observe(row, { subtree: true, childList: true, characterData: true });
  });`;

// Clicks the export's menu item and resolves with the milliseconds until the host was asked for a save box.
const EXPORT_SCRIPT = `const [item, done] = arguments;
  const host = window.__SCOREHARBOUR__;
  const saves = (log) => log.filter((entry) => entry.type === 'save').length;
  host.invoke('test_dialog_log').then((log) => {
    const before = saves(log);
    const started = performance.now();
    item.click();
    const poll = () => host.invoke('test_dialog_log').then((now) => {
      if (saves(now) > before) done(performance.now() - started);
      else setTimeout(poll, 2);
    });
    poll();
  });`;

async function main() {
  const { desktop, app } = await startPastStartScreens();
  // The large book on a loaded machine can take longer than the driver's default wait for a script.
  await app.driver.manage().setTimeouts({ script: 300000 });
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const { invoke, answerBoxes, script, newSession } = benchCalls(app);
  const pendingBox = async (type) => (await invoke('test_dialog_log')).findIndex((entry) => entry.type === type && !('answer' in entry) && entry.waits !== false);
  const load = loadWatch();

  try {
    const files = {};
    const times = {};
    for (const spec of BOOKS) {
      files[spec.name] = path.join(folder, `${spec.name}.json`);
      await writeFile(files[spec.name], JSON.stringify(makeBook(spec)));
      times[spec.name] = { open: [], type: [], excel: [] };
    }
    for (let run = 0; run < runs + 1; run += 1) {
      // The two sizes take turns, the first alternating, so a drift in the load is fair to both.
      for (const spec of run % 2 ? [...BOOKS].reverse() : BOOKS) {
        // A new session drops the kept page, so File > Open builds it again.
        await newSession();
        await script(PAINTED_HELPER);
        await invoke('test_menu_activate', { id: 'file.open' });
        const box = await eventually(async () => {
          const index = await pendingBox('open');
          return index >= 0 ? { index } : null;
        }, { what: 'the open box' });
        const opened = await app.page.asyncScript(OPEN_SCRIPT, box.index, files[spec.name], spec.students);
        await answerBoxes({});

        // A mark typed into the last student's first cell, then Enter.
        const cellCss = `tr[data-student-id="st-${spec.students}"] td.gradebook-cell`;
        await script(`const box = document.querySelector('.gradebook-scroll');
          if (box !== null) box.scrollTop = box.scrollHeight;
          window.scrollTo(0, document.documentElement.scrollHeight);`);
        const cell = await eventually(async () => (await app.driver.findElements(By.css(cellCss)))[0], { what: 'the last row' });
        await script('arguments[0].scrollIntoView({ block: "center" })', cell);
        await cell.click();
        const input = await eventually(async () => (await app.driver.findElements(By.css(`${cellCss} input`)))[0], { what: 'the mark field' });
        await input.sendKeys(Key.BACK_SPACE, Key.BACK_SPACE, Key.BACK_SPACE, String(run % 10));
        await script(TYPE_SCRIPT, `st-${spec.students}`);
        await input.sendKeys(Key.ENTER);
        const typed = await app.page.asyncScript('window.__benchTyped.then(arguments[0])');

        // The Excel export, until its bytes have reached the host's save box.
        await app.driver.findElement(By.xpath('//button[normalize-space(.)="Export"]')).click();
        const menuItem = await app.driver.findElement(By.xpath('//button[@role="menuitem"][contains(., "Excel")]'));
        const excel = await app.page.asyncScript(EXPORT_SCRIPT, menuItem);
        await eventually(async () => {
          await answerBoxes({ save: null });
          return (await invoke('test_dialog_log')).every((entry) => 'answer' in entry || entry.waits === false);
        }, { what: 'the save box' });

        load.sample();
        if (run === 0) continue; // warms the caches
        times[spec.name].open.push(opened);
        times[spec.name].type.push(typed);
        times[spec.name].excel.push(excel);
      }
    }

    const { small, large } = times;
    console.log(ratioLine('opening the page (500 × 40 against 5 × 4)', small.open, large.open, 3));
    console.log(ratioLine('Enter to the course grade painted', small.type, large.type, 1.5));
    console.log(ratioLine('Excel export to the save box', small.excel, large.excel));
    console.log(load.line());
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
