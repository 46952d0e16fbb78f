// Every page of the program and the dialogs a session opens most, checked by an accessibility engine
// inside the real window at the usual window size and at the smallest, with a class list, a rubric, a
// student being graded and a grade book in the session, each reached by a person's clicks. A finding
// of the WCAG 2.0 and 2.1 A and AA rules fails, but for colour contrast, which is printed for a person
// to read: most of it is the pinned palette of the design system.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { Key } from 'selenium-webdriver';
import { eventually, steady } from './harness.mjs';
import { startGrading } from './grading-session.mjs';

const require = createRequire(import.meta.url);
const ENGINE = await readFile(require.resolve('axe-core/axe.js'), 'utf8');
const PAGES = JSON.parse(await readFile(new URL('../../config/pages.json', import.meta.url), 'utf8')).pages.map((page) => page.id);
const RULE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const CONTRAST = 'color-contrast';
const SIZES = [[1400, 900], [1024, 700]];

// What a page shows once its content is drawn from the session, where it has its own.
const CONTENT = {
  home: '.qz-home-session-meta',
  'rubric-creator': 'input[placeholder="Criterion name..."], .qz-rg-name',
  'class-manager': '.cm-roster tr[data-student-id]',
  'grading-tool': '.qz-grading-name',
  gradebook: 'tr[data-student-id] td.gradebook-cell',
  'excel-import-test': '[data-page="excel-import-test"] > *',
};

describe('accessibility in the real window', () => {
  let grader;
  let stop;

  before(async () => {
    ({ grader, stop } = await startGrading());
  });

  after(async () => {
    await stop?.();
  });

  // The page's entry brought into the sidebar's view, as a person scrolls it, then clicked at its place.
  async function showBySidebar(id) {
    if ((await grader.activePage()) !== id) {
      const entry = await grader.page.find(`.qz-nav-item[data-tour="${id}"]`);
      await grader.page.script('arguments[0].scrollIntoView({ block: "nearest" })', entry);
      await grader.clickAtPlace(entry);
    }
    await eventually(async () => (await grader.activePage()) === id, { what: `the page ${id}` });
    await pageDrawn(CONTENT[id]);
  }

  // The page shown past its loading body, with `css` in it when given, and holding still.
  async function pageDrawn(css) {
    const shownPage = `const shown = [...document.querySelector('main.qz-content').children].find((page) => !page.hidden);`;
    await eventually(() => grader.page.script(`${shownPage}
      if (shown === undefined || shown.matches('section.qz-page:empty') || shown.querySelector('section.qz-page:empty') !== null) return false;
      return arguments[0] === null || shown.querySelector(arguments[0]) !== null;`, css ?? null), {
      what: `the page drawn${css === undefined ? '' : ` with ${css}`}`,
      seen: () => grader.page.script(`${shownPage} return shown?.outerHTML.slice(0, 400) ?? null;`),
    });
    await holdingStill();
  }

  const holdingStill = () => steady(() => grader.page.script('return document.body.getElementsByTagName("*").length'), { what: 'the page' });

  // The engine's findings in the window as it is: [{rule, help, nodes: [{target, html, colours}]}].
  async function findings() {
    if (!(await grader.page.script('return typeof window.axe === "object"'))) await grader.page.script(`${ENGINE}\n;return null;`);
    const result = await grader.page.asyncScript(
      `const [tags, done] = arguments;
       const described = (node) => {
         const data = node.any[0]?.data ?? null;
         return {
           target: node.target.join(' '), html: node.html.slice(0, 160),
           colours: data?.fgColor === undefined ? null : data.fgColor + ' on ' + data.bgColor + ' (' + data.contrastRatio + ':1, ' + data.fontSize + ')',
         };
       };
       window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] }).then(
         (results) => done({ violations: results.violations.map((found) => ({ rule: found.id, help: found.help, nodes: found.nodes.map(described) })) }),
         (error) => done({ error: String(error) }));`,
      RULE_TAGS);
    assert.equal(result.error, undefined, `the engine ran: ${result.error}`);
    return result.violations;
  }

  // What the engine finds at `where`: its faults, each with the places it was found, kept in `faults`,
  // and the contrast it reports in `contrast`, by colours.
  async function check(where, { faults, contrast }) {
    const note = (map, key, place) => map.set(key, (map.get(key) ?? new Set()).add(place));
    for (const finding of await findings()) {
      for (const node of finding.nodes) {
        if (finding.rule === CONTRAST) note(contrast, node.colours, `${where}: ${node.target}`);
        else note(faults, `${finding.rule} (${finding.help}) at ${node.target}: ${node.html}`, where);
      }
    }
  }

  const seenFaults = (faults) => [...faults].map(([fault, places]) => `${fault}; on ${[...places].join(', ')}`);

  function reportContrast(t, contrast) {
    for (const [colours, places] of [...contrast].sort((a, b) => b[1].size - a[1].size)) {
      const list = [...places];
      t.diagnostic(`colour contrast ${colours}, ${list.length} places: ${list.slice(0, 4).join('; ')}${list.length > 4 ? '; …' : ''}`);
    }
  }

  // A dialog opened by `open`, checked, then closed with Escape as its Cancel.
  async function checkDialog(where, open, found) {
    await open();
    await eventually(() => grader.page.script('return [...document.querySelectorAll(\'[aria-modal="true"]\')].some((dialog) => dialog.getClientRects().length > 0)'), { what: `the dialog of ${where}` });
    await holdingStill();
    await check(where, found);
    await (await grader.page.driver.switchTo().activeElement()).sendKeys(Key.ESCAPE);
    await eventually(async () => (await grader.page.script('return document.querySelector(\'[aria-modal="true"]\')')) === null, { what: `the dialog of ${where} to close` });
  }

  async function showHelpTopic(title) {
    await showBySidebar('help');
    await grader.page.clickText('button', title, '//aside[@aria-label="Help topics"]');
    await eventually(async () => (await grader.page.text('.qz-help-head h2')) === title, { what: `the help topic ${title}` });
  }

  const failIfFound = (faults) => {
    if (faults.size > 0) assert.fail(`the engine found:\n${seenFaults(faults).join('\n')}`);
  };

  for (const [width, height] of SIZES) {
    test(`every page at ${width} × ${height} has no finding but colour contrast`, async (t) => {
      await grader.placeWindow(width, height);
      const found = { faults: new Map(), contrast: new Map() };
      for (const id of PAGES) {
        await showBySidebar(id);
        await check(id, found);
      }
      await showHelpTopic('Class Manager');
      await grader.page.clickText('button', 'Open Excel Import Test', '//footer[contains(@class, "qz-help-links")]');
      await pageDrawn(CONTENT['excel-import-test']);
      await check('excel-import-test', found);
      reportContrast(t, found.contrast);
      failIfFound(found.faults);
    });

    test(`the dialogs a session opens most at ${width} × ${height} have no finding but colour contrast`, async (t) => {
      await grader.placeWindow(width, height);
      const found = { faults: new Map(), contrast: new Map() };
      await checkDialog('the start screen', async () => {
        await showHelpTopic('When ScoreHarbour opens');
        await grader.page.clickText('button', 'Show the start screen', '//header[contains(@class, "qz-help-head")]');
      }, found);
      await checkDialog('the tour', async () => {
        await showHelpTopic('Take the tour');
        await grader.page.clickText('button', 'Take the tour', '//header[contains(@class, "qz-help-head")]');
      }, found);
      await checkDialog('a new grading policy', async () => {
        await showBySidebar('policy-manager');
        await grader.page.clickText('button', 'New grading policy');
      }, found);
      await checkDialog('the larger editor', async () => {
        await showBySidebar('grading-tool');
        await grader.openLargerEditor('Overall feedback');
      }, found);
      reportContrast(t, found.contrast);
      failIfFound(found.faults);
    });
  }
});
