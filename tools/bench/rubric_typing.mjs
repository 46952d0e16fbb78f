// Rubric Builder typing benchmark: the median time from one character typed
// into a grid cell until the page has rendered and laid it out, in a rubric of 40 criteria × 6 levels
// against the same in one of 3 × 4, in the real application, in one run. The
// ratio shows whether a keystroke redraws the whole grid.
//   node tools/bench/rubric_typing.mjs [keystrokes per round] [rounds]
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { eventually, launchApp, startDesktop } from '../../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.SCOREHARBOUR_APP ??= path.join(root, 'out/test/scoreharbour');
const keystrokes = Number(process.argv[2] ?? 25);
const rounds = Number(process.argv[3] ?? 5);

const LEVEL_KEYS = ['incomplete', 'unacceptable', 'developing', 'acceptable', 'emerging', 'accomplished', 'exceptional'];

// A fictional rubric of `criteria` criteria over the `levels` highest default levels, every cell written.
function makeRubric(title, criteria, levels) {
  const keys = LEVEL_KEYS.slice(-levels);
  const rubricLevels = keys.map((level, index) => ({
    level, name: level[0].toUpperCase() + level.slice(1), description: '', color: '#2980b9', multiplier: (index + 1) / levels,
  }));
  return {
    assignmentInfo: { title, description: '', weight: 25, passingThreshold: 60, totalPoints: 100 },
    rubricLevels,
    overallAchievementLevels: rubricLevels,
    groups: [],
    criteria: Array.from({ length: criteria }, (_, index) => ({
      id: `criterion-${index + 1}`,
      groupId: null,
      name: `Criterion ${index + 1}`,
      description: 'What the work shows',
      maxPoints: 10,
      weight: 10,
      useAutoPointValues: true,
      levels: Object.fromEntries(keys.map((key) => [key, { description: `Work at the ${key} level for point ${index + 1}.` }])),
      feedbackLibrary: { strengths: [], improvements: [], general: [] },
    })),
  };
}

const item = (id, rubric) => ({
  id, name: rubric.assignmentInfo.title, status: 'draft', createdAt: '2026-01-05T09:00:00.000Z', updatedAt: '2026-01-05T09:00:00.000Z', rubric,
});

// Types one character at a time into the first cell; answers, per keystroke,
// the time until the page has rendered it and laid itself out again (React
// renders a typed value in a microtask), then lets a frame pass.
const TYPE_SCRIPT = `
  const [count, done] = arguments;
  const area = document.querySelector('td.qz-rg-cell textarea');
  const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
  const microtask = () => new Promise((resolve) => queueMicrotask(resolve));
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  (async () => {
    area.focus();
    const times = [];
    for (let i = 0; i < count; i += 1) {
      const started = performance.now();
      setValue.call(area, area.value + 'x');
      area.dispatchEvent(new Event('input', { bubbles: true }));
      await microtask();
      await microtask();
      document.documentElement.getBoundingClientRect();
      times.push(performance.now() - started);
      if (!area.value.endsWith('x'.repeat(i + 1))) throw new Error('the typed text did not stay');
      await nextFrame();
    }
    done(times);
  })();`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const desktop = await startDesktop();
let app;
try {
  const small = makeRubric('Small rubric', 3, 4);
  const large = makeRubric('Large rubric', 40, 6);
  const settingsFile = path.join(desktop.home.documents, 'ScoreHarbour', 'Settings', 'settings.json');
  await mkdir(path.dirname(settingsFile), { recursive: true });
  await writeFile(settingsFile, JSON.stringify({
    'scoreharbour.tutorialSeen': 'true',
    'scoreharbour.showStartPrompt': 'false',
    'scoreharbour.rubricStep': 'criteria',
    'scoreharbour.rubricCriteriaView.v2': 'grid',
    'scoreharbour.rubricLibrary': JSON.stringify({ version: 1, items: [item('rubric-small', small), item('rubric-large', large)] }),
  }));
  app = await launchApp(desktop);
  await eventually(() => app.page.isWindowVisible(), { timeoutMs: 20000, what: 'the window' });
  await app.page.invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 });
  await app.page.script('document.querySelector(\'[aria-label="Rubric Builder"]\').click()');
  await eventually(() => app.page.script('return !!document.querySelector(\'select[aria-label="Open from library"]\')'), { what: 'the Rubric Builder' });

  const open = async (id, rows) => {
    // Chosen in the banner's list box, as the user does.
    await app.page.script(
      `const select = document.querySelector('select[aria-label="Open from library"]');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, arguments[0]);
       select.dispatchEvent(new Event('change', { bubbles: true }));`,
      id,
    );
    await eventually(async () => (await app.page.script('return document.querySelectorAll("tbody tr").length')) === rows, { what: `the rubric of ${rows} rows` });
  };
  const measured = { small: [], large: [] };
  for (let round = 0; round < rounds; round += 1) {
    await open('rubric-small', 3);
    measured.small.push(...(await app.page.asyncScript(TYPE_SCRIPT, keystrokes)).slice(1));
    await open('rubric-large', 40);
    measured.large.push(...(await app.page.asyncScript(TYPE_SCRIPT, keystrokes)).slice(1));
  }
  const a = median(measured.large);
  const b = median(measured.small);
  console.log(`40 × 6 rubric: median ${a.toFixed(1)} ms per keystroke rendered and laid out (${measured.large.length} keystrokes)`);
  console.log(`3 × 4 rubric: median ${b.toFixed(1)} ms (${measured.small.length} keystrokes)`);
  console.log(`ratio: ${(a / b).toFixed(2)}`);
} finally {
  await app?.quit();
  await desktop.stop();
}
