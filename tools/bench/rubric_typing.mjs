// Rubric Builder typing benchmark: the time from a key pressed in a grid
// cell (a real key event) until the frame after the one showing the typed
// character was painted, in a rubric of 40 criteria × 6 levels against the
// same in one of 3 × 4, in the real application, the two taking turns.
// Prints medians, ranges, the ratio and the load average; the ratio shows
// whether a keystroke redraws the whole grid.
//   node tools/bench/rubric_typing.mjs [keystrokes per round] [rounds]
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { eventually, launchApp, startDesktop } from '../../tests/e2e/harness.mjs';
import { PAINTED_HELPER, loadWatch, ratioLine } from './benchStats.mjs';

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

// Arms the first cell for one key: window.__benchKey resolves with the
// milliseconds from the key's event until the frame after the one where the
// cell shows it.
const ARM_SCRIPT = `const area = document.querySelector('td.qz-rg-cell textarea');
  const before = area.value;
  window.__benchKey = new Promise((resolve, reject) => {
    let pressed = null;
    const onKey = (event) => {
      pressed = event.timeStamp;
    };
    area.addEventListener('keydown', onKey, { once: true, capture: true });
    const onInput = () => {
      area.removeEventListener('input', onInput);
      // React renders the typed value in a microtask; the value must then still be there.
      queueMicrotask(() => {
        if (area.value !== before + 'x') reject(new Error('the typed text did not stay'));
        else window.__benchPainted(pressed).then(resolve);
      });
    };
    area.addEventListener('input', onInput);
  });`;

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
  await app.driver.manage().setTimeouts({ script: 120000 });
  await eventually(() => app.page.isWindowVisible(), { timeoutMs: 20000, what: 'the window' });
  await app.page.invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 });
  await app.page.script('document.querySelector(\'nav.qz-sidebar [data-tour="rubric-creator"]\').click()');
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
  const load = loadWatch();
  const measured = { small: [], large: [] };
  const typeInto = async (side) => {
    await app.page.script(PAINTED_HELPER);
    await app.page.script("document.querySelector('td.qz-rg-cell textarea').focus()");
    const area = await app.page.find('td.qz-rg-cell textarea');
    const times = [];
    for (let i = 0; i < keystrokes; i += 1) {
      await app.page.script(ARM_SCRIPT);
      await area.sendKeys('x');
      times.push(await app.page.asyncScript('window.__benchKey.then(arguments[0], (error) => arguments[0](String(error)))'));
      if (typeof times.at(-1) === 'string') throw new Error(times.at(-1));
    }
    measured[side].push(...times.slice(1));
  };
  for (let round = 0; round < rounds; round += 1) {
    for (const side of round % 2 ? ['large', 'small'] : ['small', 'large']) {
      if (side === 'small') await open('rubric-small', 3);
      else await open('rubric-large', 40);
      await typeInto(side);
    }
    load.sample();
  }
  console.log(ratioLine('a key typed in a rubric cell (40 × 6 against 3 × 4)', measured.small, measured.large, 1.5));
  console.log(load.line());
} finally {
  await app?.quit();
  await desktop.stop();
}
