// The Rubric Builder in the real application: a rubric of three criteria in
// two groups built through the page, scored both ways, a cell edited in the
// grid and in its dialog, then found in the library and in the project's
// Rubrics folder after a restart; then saved as a rubric JSON file through the
// save dialog, replaced by the default rubric and read back from that file.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, exitApp, launchInProject, launchShown, readJsonFile, startDesktop } from './harness.mjs';

const LIBRARY_KEY = 'scoreharbour.rubricLibrary';
const TITLE = 'Pond Survey Report';

describe('the Rubric Builder in the running application', () => {
  let desktop;
  let app;
  let project;
  let settingsFile;

  before(async () => {
    desktop = await startDesktop();
    project = path.join(desktop.home.documents, 'Ecology 210');
    settingsFile = path.join(desktop.home.documents, 'ScoreHarbour', 'Settings', 'settings.json');
    app = await launchInProject(desktop, project);
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const find = (css) => app.driver.findElement(By.css(css));
  // Clicks as the user does after scrolling the element to the middle, clear of the fixed page and status bars.
  async function press(element) {
    const target = await element;
    await app.page.script('arguments[0].scrollIntoView({ block: "center" })', target);
    await target.click();
  }
  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const button = (label) => app.driver.findElement(By.xpath(`//button[normalize-space(.)="${label}"]`));
  const step = (label) => app.driver.findElement(By.xpath(`//div[@aria-label="Rubric steps"]/button[.//span[text()="${label}"]]`));
  async function shows(css, expected) {
    let last;
    const matches = (value) => (expected instanceof RegExp ? expected.test(value ?? '') : value === expected);
    await eventually(async () => matches((last = await text(css))), { what: `${css} to read "${expected}"` })
      .catch((error) => assert.fail(`${error.message}; it reads "${last}"`));
  }

  async function addGroup(name) {
    await press(button('Add group'));
    const field = await eventually(async () => (await app.driver.findElements(By.css('.win-dialog-input')))[0], { what: 'the group name prompt' });
    await app.page.replaceText(field, name);
    await field.sendKeys(Key.ENTER);
    await eventually(async () => (await app.driver.findElements(By.css(`section[aria-label="${name}"]`))).length === 1, { what: `the ${name} section` });
  }

  test('builds, scores and keeps a rubric of three criteria in two groups', async () => {
    await press(find('nav.qz-sidebar [data-tour="rubric-creator"]'));
    await eventually(() => app.page.script('return !!document.querySelector(".qz-rubric-builder")'), { what: 'the Rubric Builder' });

    await press(step('Assignment'));
    await find('.qz-rubric-step input').sendKeys(TITLE);

    await press(step('Criteria'));
    await addGroup('Method');
    await addGroup('Writing');
    await press(button('Add criterion to Method'));
    await press(button('Add criterion to Method'));
    await press(button('Add criterion to Writing'));
    // The empty starting criterion goes without a question; the three left are numbered afresh.
    await press(find('section[aria-label="Ungrouped"] button[aria-label="Delete criterion"]'));
    await eventually(async () => (await app.driver.findElements(By.css('section[aria-label="Ungrouped"]'))).length === 0, { what: 'the Ungrouped section to go' });
    for (const [number, name] of [[1, 'Sampling plan'], [2, 'Species counts'], [3, 'Clarity of report']]) {
      await find(`textarea[aria-label="Criterion ${number} name"]`).sendKeys(name);
    }
    await shows('.qz-toolbar-summary', '3 criteria · 60 points · 2 groups');

    // Points per level: every column one value; the top level set to 25 makes each criterion worth 25.
    await find('select[aria-label="Scoring"]').sendKeys('Points per level');
    await shows('section[aria-label="Method"] th.qz-rg-level:last-child .qz-rg-level-points', '20 pt');
    await press(step('Achievement levels'));
    const top = await find('input[aria-label="Exceptional points"]');
    await top.sendKeys(Key.chord(Key.CONTROL, 'a'));
    await top.sendKeys('25');
    await press(step('Criteria'));
    await shows('.qz-toolbar-summary', '3 criteria · 75 points · 2 groups');
    await shows('section[aria-label="Writing"] .qz-rg-max', '/ 25 pts');

    // Back to custom points: the columns show their percentages, the points stay.
    await find('select[aria-label="Scoring"]').sendKeys('Custom points');
    await shows('section[aria-label="Method"] th.qz-rg-level:last-child .qz-rg-level-percent', '100%');
    await shows('.qz-toolbar-summary', '3 criteria · 75 points · 2 groups');

    // A cell typed in the grid, another through its dialog.
    await find('textarea[aria-label="Sampling plan: Developing"]').sendKeys('Samples from one site only');
    await press(find('section[aria-label="Writing"] td.qz-rg-cell:last-child button[aria-label="Expand this cell"]'));
    const dialogText = await find('[role="dialog"][aria-label="Edit cell"] textarea');
    await dialogText.sendKeys('Reads like a published survey');
    assert.equal(await text('[role="dialog"] h2'), '3. Clarity of report');
    await press(button('Done'));
    assert.equal(await find('textarea[aria-label="Clarity of report: Exceptional"]').getAttribute('value'), 'Reads like a published survey');

    // Into the library, and so into the project's Rubrics folder.
    await press(button('Save to library'));
    // The file name joins the banner once the library has mirrored the rubric into the folder.
    await shows('.qz-rubric-banner-text', new RegExp(`^Editing ${TITLE} from the rubric library`));
    const file = path.join(project, 'Rubrics', `${TITLE}.json`);
    const cellText = (rubric) => rubric?.criteria?.find((criterion) => criterion.name === 'Sampling plan')?.levels?.developing?.description;
    await eventually(async () => cellText(await readJsonFile(file)) === 'Samples from one site only', { what: 'the rubric file in the Rubrics folder' });

    await exitApp(app);
    app = await launchShown(desktop);

    const read = await app.page.invoke('read_settings');
    const [item] = JSON.parse(read.value[LIBRARY_KEY]).items;
    assert.equal(item.name, TITLE);
    assert.deepEqual(item.rubric.groups.map((group) => group.name), ['Method', 'Writing']);
    assert.deepEqual(item.rubric.criteria.map((criterion) => [criterion.name, criterion.maxPoints]), [
      ['Sampling plan', 25], ['Species counts', 25], ['Clarity of report', 25],
    ]);
    const saved = await readJsonFile(file);
    assert.equal(saved.libraryId, undefined);
    assert.equal(saved.criteria[2].levels.exceptional.description, 'Reads like a published survey');
    assert.equal(saved.criteria[2].groupId, saved.groups[1].id);

    // The page of the new start shows the same rubric, still linked to its library item.
    await press(find('nav.qz-sidebar [data-tour="rubric-creator"]'));
    await shows('.qz-toolbar-summary', '3 criteria · 75 points · 2 groups');
    await shows('.qz-rubric-banner-text', `Editing ${TITLE} from the rubric library (Ecology 210’s Rubrics folder). Changes are saved to it as you work.`);
  });

  // A page menu's item, chosen as the user does.
  async function chooseFromMenu(menu, item) {
    await press(app.driver.findElement(By.xpath(`//button[@aria-haspopup="menu"][@aria-label="${menu}" or normalize-space(.)="${menu}"]`)));
    await press(app.driver.findElement(By.xpath(`//button[@role="menuitem"][normalize-space(.)="${item}"]`)));
  }

  test('saves the rubric as JSON through the save dialog and reads it back after a reset', async () => {
    await shows('.qz-toolbar-summary', '3 criteria · 75 points · 2 groups');
    await chooseFromMenu('Export', 'Rubric JSON…');
    const target = path.join(desktop.home.documents, 'pond-survey.json');
    const save = await app.page.answerNextBox('save', target);
    assert.match(save.fileName, new RegExp(`^${TITLE} - [A-Z][a-z]{2} \\d{1,2} \\d{4}\\.json$`));
    const saved = await eventually(() => readJsonFile(target), { what: 'the saved rubric file' });
    assert.equal(saved.libraryId, undefined);
    assert.deepEqual(Object.keys(saved).slice(0, 5), ['assignmentInfo', 'rubricLevels', 'overallAchievementLevels', 'groups', 'criteria']);
    assert.deepEqual(saved.criteria.map((criterion) => criterion.name), ['Sampling plan', 'Species counts', 'Clarity of report']);

    // Kept in the library, so the reset asks nothing.
    await chooseFromMenu('More', 'Reset rubric to default');
    await shows('.qz-toolbar-summary', '1 criteria · 20 points');

    await app.page.chooseFile('rubric-file', 'pond-survey.json', await readFile(target, 'utf8'), () => chooseFromMenu('Import', 'Import rubric JSON…'));
    await shows('.qz-toolbar-summary', '3 criteria · 75 points · 2 groups');
    assert.equal(await find('textarea[aria-label="Sampling plan: Developing"]').getAttribute('value'), 'Samples from one site only');
    const log = await app.page.call('test_dialog_log');
    assert.deepEqual(log.filter((entry) => entry.type === 'confirm' || entry.type === 'message'), []);
  });
});
