// Forms whose fields outlive a page: what the AI Rubric Prompt takes from the
// session's Assignment Details, and the Custom Due Date as the session keeps
// it. Typed on the keyboard in the real window; what is kept is read from the
// files the program writes.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { eventually, findWindows, launchShown, pressKeys, skipStartScreens, startDesktop, startWindowManager } from './harness.mjs';

describe('forms and what the session keeps of them', () => {
  let desktop;
  let manager;
  let app;

  before(async () => {
    desktop = await startDesktop();
    // Keys typed on the keyboard go to the focused window.
    manager = await startWindowManager(desktop);
    await skipStartScreens(desktop);
    app = await launchShown(desktop);
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    await desktop?.stop();
  });

  const page = () => app.page;
  const value = (css) => page().script('return document.querySelector(arguments[0])?.value ?? null', css);
  const attribute = (css, name) => page().script('return document.querySelector(arguments[0])?.getAttribute(arguments[1]) ?? null', css, name);
  const focused = () => page().script('return document.activeElement?.id ?? null');
  // A visible button with the label, once there.
  const button = (label) =>
    eventually(async () => {
      for (const element of await app.driver.findElements(By.xpath(`//button[normalize-space(.)="${label}"]`))) if (await element.isDisplayed()) return element;
      return null;
    }, { what: `the button ${label}` });
  const type = async (css, text) => (await page().find(css)).sendKeys(text);
  const window = async () => (await findWindows(desktop, ' - ScoreHarbour$')).at(-1);

  async function showPage(id) {
    await page().chooseMenuItem(`view.tab.${id}`);
    await page().find(`[data-page="${id}"]`);
  }

  async function readWritten(file) {
    return eventually(async () => {
      try {
        return JSON.parse(await readFile(file, 'utf8'));
      } catch {
        return null;
      }
    }, { what: `the file ${path.basename(file)}` });
  }

  test('a fresh session offers no Assignment Details to the AI Rubric Prompt, and a title imported leaves the typed fields', async () => {
    await showPage('ai-prompt-generator');
    await page().find('#qz-rp-type');
    assert.equal(await page().text('.qz-rp-banner'), null, 'a fresh session has no Assignment Details');
    await type('#qz-rp-type', 'Lab report');
    await type('#qz-rp-subject', 'Chemistry');
    await type('#qz-rp-description', 'Titrate the sample.');
    await page().press(await button('Add CLO'));
    await type('input[aria-label="Objective 1"]', 'Measure a volume');
    await page().press(await page().find('#qz-rp-criteria-type'));
    await page().press(await page().find('#qz-rp-criteria-type option[value="user-provided"]'));
    await type('#qz-rp-user-criteria', 'Accuracy');

    // Opening Assignment Details stores its default record: still nothing typed there.
    await showPage('assignment-prompt-generator');
    await page().find('#qz-ad-assignmentTitle');
    await showPage('ai-prompt-generator');
    await page().find('#qz-rp-type');
    assert.equal(await page().text('.qz-rp-banner'), null, 'the default record is no Assignment Details');

    await showPage('assignment-prompt-generator');
    await type('#qz-ad-assignmentTitle', 'Buffers');
    await showPage('ai-prompt-generator');
    await eventually(async () => /Assignment detected: “Buffers”/.test((await page().text('.qz-rp-banner')) ?? ''), { what: 'the Import Assignment Data banner' });
    await page().press(await button('Import Data'));
    assert.equal((await page().answerNextBox('message', null)).message, 'Assignment data imported successfully! Review and adjust as needed.');
    await eventually(async () => (await value('#qz-rp-type')) === 'Buffers', { what: 'the title imported as the type' });
    assert.deepEqual(
      [await value('#qz-rp-subject'), await value('#qz-rp-description'), await value('input[aria-label="Objective 1"]'), await value('#qz-rp-user-criteria')],
      ['Chemistry', 'Titrate the sample.', 'Measure a volume', 'Accuracy'],
    );
  });

  test('a Custom Due Date whose day is deleted on the keyboard is kept as none, in the field, the session file and the assignment JSON', async () => {
    await showPage('assignment-prompt-generator');
    const due = '#qz-ad-dueDateCustom';
    await page().press(await page().find(due));
    const shown = await window();
    await pressKeys(desktop, shown, '2', '0', '3', '1', '0', '9', '2', '0');
    await eventually(async () => (await value(due)) === '2031-09-20', { what: 'the typed date' });
    await pressKeys(desktop, shown, 'BackSpace');
    await eventually(async () => (await value(due)) === '2031-09-DD', { what: 'the day deleted' });
    await pressKeys(desktop, shown, 'Tab');
    await eventually(async () => (await focused()) !== 'qz-ad-dueDateCustom', { what: 'Tab to leave the field' });

    assert.equal(await value(due), '2031-09-DD');

    const sessionFile = path.join(desktop.home.documents, 'due-date.scoreharbour');
    await page().chooseMenuItem('file.saveAs');
    await page().answerNextBox('save', sessionFile);
    const saved = await readWritten(sessionFile);
    assert.equal(saved.session.assignmentPromptFormData.dueDateCustom, '');
    assert.equal(saved.session.assignmentPromptFormData.assignmentTitle, 'Buffers');

    await page().press(await button('Export'));
    await page().press(await page().findText('button', 'Save assignment JSON…'));
    const detailsFile = path.join(desktop.home.documents, 'buffers.json');
    await page().answerNextBox('save', detailsFile);
    assert.equal((await page().answerNextBox('message', null)).message, 'Assignment saved successfully!');
    const details = await readWritten(detailsFile);
    assert.equal(details.dueDateCustom, '');
    assert.equal(details.assignmentTitle, 'Buffers');

    // The field says what is kept.
    assert.equal(await value(due), '2031-09-DD');
    assert.equal(await attribute(due, 'aria-invalid'), 'true');
    const note = await attribute(due, 'aria-describedby');
    assert.equal(await page().script('return document.getElementById(arguments[0])?.innerText ?? null', note), 'Incomplete date: kept empty');
    assert.equal(await (await app.driver.findElement(By.id(note))).isDisplayed(), true);
  });
});
