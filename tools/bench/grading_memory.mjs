// An hour's grading in the real application, and the memory it holds: a class
// of 300 students on a rubric of 20 criteria, opened from File > Open; for
// every student a level on each criterion, a comment typed with real keys, a
// picture every 30 students, then Finalize & Next. Prints the proportional
// set size of the application's process tree (UI, web and network
// processes) and its anonymous part (Pss_Anon: what the program itself holds;
// PSS also moves with every other WebKit program on the machine) at the
// start (10 s after the session opened) and after 25, 100,
// 200, 300 and 600 students, after 10 s idle, and after File > New; each against
// the start, each read in a pause of 5 s after the work. The web process is
// also read every 5 s while grading, and its mean and highest are printed:
// the engine gives memory back in bursts, so a step can fall anywhere on a
// saw tooth, and between runs the mean and the highest compare better than
// any one step. Each step also counts the page's elements, and below it
// gives the web process's own memory by kind of mapping (C library heap, the
// engine's unnamed mappings, libraries' written pages, shared buffers), and
// the host process's the same way. At the end it prints the growth from 100
// to 300 students and from 300 to 600, past the first students' warm-up. The
// comment can be left at the editor made and nothing typed ("click") or left out ("none"), to tell apart what each part of it keeps.
//   node tools/bench/grading_memory.mjs [students] [criteria] [typed|click|none]
import { mkdtemp, writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { eventually, startPastStartScreens } from '../../tests/e2e/harness.mjs';
import { rgbPng } from '../../tests/fixtures/png.mjs';
import { GRADE_EVERY_CRITERION, benchCalls, makeSession, studentName } from './benchSession.mjs';
import { memoryOf } from './processMemory.mjs';
import { mallocOf, regionLine, regionsOf } from './regionMemory.mjs';

const { By } = createRequire(new URL('../../tests/e2e/package.json', import.meta.url))('selenium-webdriver');

const STUDENTS = Number(process.argv[2] ?? 300);
const CRITERIA = Number(process.argv[3] ?? 20);
const COMMENT = process.argv[4] ?? 'typed';
if (!['typed', 'click', 'none'].includes(COMMENT)) throw new Error(`unknown comment "${COMMENT}"`);
// BENCH_MALLOC_INFO=1 also asks the web process's C library allocator what it holds, through gdb.
const MALLOC_INFO = process.env.BENCH_MALLOC_INFO === '1';
const STEPS = [25, 100, 200, 300, 600].filter((step) => step < STUDENTS).concat(STUDENTS);
const PICTURE_EVERY = 30;
// A 320 × 200 screenshot-like PNG, different for every student that gets one.
function makePng(seed, width = 320, height = 200) {
  return rgbPng(width, height, (x, y) => [(x * 3 + seed * 17) & 255, (y * 5 + seed) & 255, ((x ^ y) + seed * 7) & 255]);
}

async function main() {
  const { desktop, app } = await startPastStartScreens();
  // The application's processes, the driver left out.
  const memory = async () => memoryOf((await app.processes()).map(({ pid }) => pid));
  const webProcesses = async () => (await app.processes()).filter(({ name }) => name.startsWith('WebKitWebProces')).map(({ pid }) => pid);
  const hostProcesses = async () => (await app.processes()).filter(({ name }) => name === 'scoreharbour').map(({ pid }) => pid);
  // A student's levels on a loaded machine can take longer than the driver's default wait for a script.
  await app.driver.manage().setTimeouts({ script: 300000 });
  const folder = await mkdtemp(path.join(desktop.home.documents, 'bench-'));
  const { invoke, script, answerBoxes, openSession, newSession } = benchCalls(app);
  const loads = [loadavg()[0]];
  const rows = [];
  let start = null;
  // Every step is read in a pause of 5 s after the work, as a grader's before the next student,
  // and the collections the window asked for in it are counted (two, once the pause goes on).
  // The count is read through a command, which is work too: it starts the pause and ends it.
  const collections = async () => (await invoke('test_window_state')).pageCollections;
  const report = async (label, students = null) => {
    const before = await collections();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const now = await memory();
    const collected = (await collections()) - before;
    const elements = await script('return document.getElementsByTagName("*").length');
    start ??= now;
    loads.push(loadavg()[0]);
    rows.push({ label, students, ...now });
    const mb = (value) => `${value.toFixed(0).padStart(5)} MB`;
    console.log(
      `${label.padEnd(24)} PSS ${mb(now.pss)} (${(now.pss / start.pss).toFixed(2)}×), Pss_Anon ${mb(now.pssAnon)} (${(now.pssAnon / start.pssAnon).toFixed(2)}×; ` +
        `web ${now.webAnon.toFixed(0)}, host ${now.hostAnon.toFixed(0)}, network ${now.networkAnon.toFixed(0)}), web process PSS ${now.web.toFixed(0)} MB; ${collected} collections in the pause; ${elements} page elements`,
    );
    for (const pid of await webProcesses()) {
      console.log(`${''.padEnd(24)} web process in MB: ${regionLine(await regionsOf(pid))}`);
      const held = MALLOC_INFO ? await mallocOf(pid) : null;
      if (held) console.log(`${''.padEnd(24)} its C library allocator: ${held.system.toFixed(1)} MB taken in ${held.arenas} arenas, ${held.free.toFixed(1)} MB of it free, ${held.mapped.toFixed(1)} MB in blocks of their own`);
    }
    for (const pid of await hostProcesses()) {
      console.log(`${''.padEnd(24)} host process in MB: ${regionLine(await regionsOf(pid))}`);
      const held = MALLOC_INFO ? await mallocOf(pid) : null;
      if (held) console.log(`${''.padEnd(24)} its C library allocator: ${held.system.toFixed(1)} MB taken in ${held.arenas} arenas, ${held.free.toFixed(1)} MB of it free, ${held.mapped.toFixed(1)} MB in blocks of their own`);
    }
  };

  try {
    const file = path.join(folder, 'class.json');
    await writeFile(file, JSON.stringify(makeSession({ students: STUDENTS, criteria: CRITERIA })));
    await invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 }).catch(() => null);
    await openSession(file);
    // Settled first: measured while the page still loads and compiles, the start moved by a third between runs.
    await new Promise((resolve) => setTimeout(resolve, 5000));
    await report('session opened, 10 s later');

    const webSamples = [];
    const sampler = setInterval(() => void memory().then((now) => webSamples.push(now.web)), 5000).unref();
    const batchStarted = [performance.now()];
    for (let index = 0; index < STUDENTS; index += 1) {
      const name = studentName(index);
      await eventually(() => script('return document.querySelector(".qz-grading-name")?.textContent === arguments[0]', name), { what: name });
      await app.page.asyncScript(GRADE_EVERY_CRITERION, index % 4);
      await eventually(() => script('return document.querySelector(".qz-criteria-count")?.textContent.startsWith(arguments[0])', `${CRITERIA} of`), { what: 'every criterion graded' });

      // A comment on the first criterion, typed with keys (or only its editor made, or none).
      if (COMMENT !== 'none') {
        await script('document.querySelector(\'section[data-criterion="c1"] .qz-comment-content\').scrollIntoView({ block: "center" })');
        await app.page.click('section[data-criterion="c1"] .qz-comment-content');
        const box = await app.page.find('section[data-criterion="c1"] .ProseMirror');
        if (COMMENT === 'typed') {
          await box.sendKeys(`${name} argues clearly; cite two more sources.`);
          await eventually(async () => (await app.page.text('section[data-criterion="c1"] .ProseMirror'))?.includes('sources.'), { what: 'the comment' });
        }
      }

      if (index % PICTURE_EVERY === 0) {
        await script('document.querySelector(\'section[data-criterion="c2"] [data-testid="criterion-image-input"]\').click = () => {};');
        await script(
          `const input = document.querySelector('section[data-criterion="c2"] [data-testid="criterion-image-input"]');
           const files = new DataTransfer();
           files.items.add(new File([Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0))], 'screen.png', { type: 'image/png' }));
           input.files = files.files;
           input.dispatchEvent(new Event('change', { bubbles: true }));`,
          makePng(index).toString('base64'),
        );
        await app.page.find('section[data-criterion="c2"] .qz-image-thumb img');
      }

      if (index < STUDENTS - 1) {
        await script('window.scrollTo(0, 0)');
        await (await app.driver.findElement(By.css('.qz-grading-actions .qz-btn-primary'))).click();
        await answerBoxes();
      }
      if (STEPS.includes(index + 1)) {
        const took = (performance.now() - batchStarted.at(-1)) / 1000;
        batchStarted.push(performance.now());
        await report(`${index + 1} students (${took.toFixed(0)} s)`, index + 1);
      }
    }
    clearInterval(sampler);
    await new Promise((resolve) => setTimeout(resolve, 10000));
    await report('after 10 s idle');
    await newSession();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    await report('File > New, 10 s later');
    const mean = webSamples.reduce((sum, value) => sum + value, 0) / Math.max(1, webSamples.length);
    console.log(`web process while grading (every 5 s, ${webSamples.length} readings): mean ${mean.toFixed(0)} MB, highest ${Math.max(0, ...webSamples).toFixed(0)} MB`);
    const worst = (key) => Math.max(...rows.map((row) => row[key] / start[key])).toFixed(2);
    const last = rows.at(-1);
    console.log(
      `highest: PSS ${worst('pss')}×, Pss_Anon ${worst('pssAnon')}× the start (aims: ≤ 1.5×); after File > New: PSS ${(last.pss / start.pss).toFixed(2)}×, ` +
        `Pss_Anon ${(last.pssAnon / start.pssAnon).toFixed(2)}× (aim: ≤ 1.15×); the host's Pss_Anon ${(last.hostAnon / start.hostAnon).toFixed(2)}× its start (aim: ≤ 1.05×); ` +
        `load average (1 min) ${Math.min(...loads).toFixed(2)}–${Math.max(...loads).toFixed(2)}`,
    );
    // The first students' steps hold a warm-up New gives back; the growth after it is what a class adds.
    const at = (students) => rows.find((row) => row.students === students);
    for (const [from, to, aim] of [[100, 300, 30], [300, 600, 15]]) {
      if (at(from) && at(to)) console.log(`growth from ${from} to ${to} students: Pss_Anon ${(at(to).pssAnon - at(from).pssAnon).toFixed(1)} MB (aim: ≤ ${aim} MB), the host's ${(at(to).hostAnon - at(from).hostAnon).toFixed(1)} MB`);
    }
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

await main();
