// Grade Book benchmark in the real application: a book of 500 students ×
// 40 items against one of 5 × 4, each opened fresh from File > Open. Per book
// the median of repeated runs of: opening the page (until every row shows, or
// the table of every row where only the rows in view are drawn),
// typing a mark (until the student's course grade shows it) and the Excel
// export (until the save dialog asks where to put it). Prints each ratio against
// the small book and the growth per student. The export is timed from the
// test side, to a tenth of a second: the time the save dialog is polled for.
//   node tools/bench/gradebook.mjs [runs]
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { createRequire } from 'node:module';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';

// The WebDriver client the end-to-end tests install.
const { By, Key } = createRequire(new URL('../../tests/e2e/package.json', import.meta.url))('selenium-webdriver');

const runs = Number(process.argv[2] ?? 5);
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

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const { desktop, app } = await startPastStartScreens();
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const invoke = async (command, args) => {
    const answer = await app.page.invoke(command, args);
    if (!answer.ok) throw new Error(`${command}: ${answer.error}`);
    return answer.value;
  };
  const answerBoxes = (answers) => app.page.answerPendingBoxes(answers);
  const script = (source, ...args) => app.page.script(source, ...args);

  try {
    const results = {};
    for (const spec of BOOKS) {
      const file = path.join(folder, `${spec.name}.json`);
      await writeFile(file, JSON.stringify(makeBook(spec)));
      const times = { open: [], type: [], excel: [] };
      for (let run = 0; run < runs + 1; run += 1) {
        // A new session drops the kept page, so File > Open builds it again.
        await invoke('test_menu_activate', { id: 'file.new' });
        await eventually(async () => (await answerBoxes({}), (await script('return document.querySelector(".gradebook-table") === null'))), { what: 'a new session' });
        await script('window.__benchOpened = null;');
        const started = await script('return performance.now()');
        await invoke('test_menu_activate', { id: 'file.open' });
        const opened = await eventually(async () => {
          await answerBoxes({ open: file });
          // Every row drawn, or, where only the rows in view are drawn, the table of all of them with its first rows.
          return script(`const table = document.querySelector('.gradebook-table');
            const rows = document.querySelectorAll('.gradebook-table tbody tr[data-student-id]').length;
            const all = table !== null && table.getAttribute('aria-rowcount') === String(arguments[0] + 1) && rows > 0;
            return rows === arguments[0] || all ? performance.now() : null`, spec.students);
        }, { timeoutMs: 120000, what: `the ${spec.name} book` });
        await answerBoxes({});

        // A mark typed into the last student's first cell, until the course grade shows it.
        const cellCss = `tr[data-student-id="st-${spec.students}"] td.gradebook-cell`;
        await script(`const box = document.querySelector('.gradebook-scroll');
          if (box !== null) box.scrollTop = box.scrollHeight;
          window.scrollTo(0, document.documentElement.scrollHeight);`);
        const cell = await eventually(async () => (await app.driver.findElements(By.css(cellCss)))[0], { what: 'the last row' });
        await script('arguments[0].scrollIntoView({ block: "center" })', cell);
        await cell.click();
        const input = await eventually(async () => (await app.driver.findElements(By.css(`${cellCss} input`)))[0], { what: 'the mark field' });
        await input.sendKeys(Key.BACK_SPACE, Key.BACK_SPACE, Key.BACK_SPACE, '0');
        const startedTyping = await script(`const row = document.querySelector('tr[data-student-id="' + arguments[0] + '"]');
          const before = row.querySelector('.gradebook-final').textContent;
          window.__benchTyped = null;
          const observer = new MutationObserver(() => {
            if (row.querySelector('.gradebook-final').textContent === before) return;
            observer.disconnect();
            requestAnimationFrame(() => { window.__benchTyped = performance.now(); });
          });
          observer.observe(row, { subtree: true, childList: true, characterData: true });
          return performance.now();`, `st-${spec.students}`);
        await input.sendKeys(Key.ENTER);
        const typedAt = await eventually(() => script('return window.__benchTyped'), { what: 'the course grade' });
        const typed = typedAt - startedTyping;

        // The Excel export, until its bytes have reached the host's save dialog.
        await app.driver.findElement(By.xpath('//button[normalize-space(.)="Export"]')).click();
        const menuItem = await app.driver.findElement(By.xpath('//button[@role="menuitem"][contains(., "Excel")]'));
        const saves = (await invoke('test_dialog_log')).filter((entry) => entry.type === 'save').length;
        const exportStarted = performance.now();
        await menuItem.click();
        await eventually(async () => (await invoke('test_dialog_log')).filter((entry) => entry.type === 'save').length > saves, { timeoutMs: 60000, what: 'the save dialog' });
        const excel = performance.now() - exportStarted;
        await eventually(async () => {
          await answerBoxes({ save: null });
          return (await invoke('test_dialog_log')).every((entry) => 'answer' in entry || entry.waits === false);
        }, { what: 'the save dialog' });

        if (run === 0) continue; // warms the caches
        times.open.push(opened - started);
        times.type.push(typed);
        times.excel.push(excel);
      }
      results[spec.name] = { spec, open: median(times.open), type: median(times.type), excel: median(times.excel), times };
    }

    const small = results.small;
    const large = results.large;
    const cells = (spec) => spec.students * spec.items;
    for (const [name, label] of [['open', 'opening the page'], ['type', 'typing a mark'], ['excel', 'Excel export']]) {
      const ratio = large[name] / small[name];
      const perStudent = (large[name] - small[name]) / (large.spec.students - small.spec.students);
      console.log(`${label}: small ${small[name].toFixed(1)} ms, large ${large[name].toFixed(1)} ms (${large.times[name].map((v) => v.toFixed(0)).join(', ')}); ` +
        `ratio ${ratio.toFixed(2)} for ${(cells(large.spec) / cells(small.spec)).toFixed(0)}× the cells; ${perStudent.toFixed(3)} ms per student`);
    }
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
