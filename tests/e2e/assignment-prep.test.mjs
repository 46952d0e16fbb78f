// Assignment preparation in the real application: an assignment's details
// filled in and saved into the project, its student page and D2L HTML saved
// through the save dialog; a rubric prompt composed from those details and
// saved; a lesson plan saved, cleared and opened again.
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, findWindows, launchInProject, pressKeys, startDesktop, startWindowManager, stopBusServices } from './harness.mjs';

describe('assignment preparation', () => {
  let desktop;
  let manager;
  let app;
  let project;
  let exportsFolder;

  before(async () => {
    desktop = await startDesktop();
    // Keys typed on the keyboard go to the focused window.
    manager = await startWindowManager(desktop);
    project = path.join(desktop.home.documents, 'Media 120');
    exportsFolder = path.join(desktop.home.documents, 'prep-exports');
    await mkdir(exportsFolder, { recursive: true });
    app = await launchInProject(desktop, project);
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    if (desktop) await stopBusServices(desktop);
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const value = (css) => app.page.script('return document.querySelector(arguments[0])?.value ?? null', css);
  const find = (css) => eventually(async () => (await driver().findElements(By.css(css)))[0], { what: css });
  const press = async (element) => {
    await app.page.script('arguments[0].scrollIntoView({ block: "center" })', element);
    await element.click();
  };
  const click = async (css) => press(await find(css));
  const button = (label) =>
    eventually(async () => {
      for (const element of await driver().findElements(By.xpath(`//button[normalize-space(.)="${label}"]`))) if (await element.isDisplayed()) return element;
      return null;
    }, { what: `the button ${label}` });
  const clickButton = async (label) => press(await button(label));
  const type = async (css, ...keys) => (await find(css)).sendKeys(...keys);

  // Answers the next save box with a file in the exports folder and reads what was written.
  async function saveAs(name) {
    const target = path.join(exportsFolder, name);
    const request = await app.page.answerNextBox('save', target);
    const written = await eventually(async () => {
      try {
        return await readFile(target, 'utf8');
      } catch {
        return null;
      }
    }, { what: `the saved ${name}` });
    return { request, written };
  }

  test('an assignment filled in, saved into the project, its student page and D2L HTML exported', async () => {
    await app.page.chooseMenuItem('view.tab.assignment-prompt-generator');
    await find('[data-page="assignment-prompt-generator"]');
    await eventually(async () => /^Open one of Media 120’s assignments to edit it/.test((await text('.qz-ad-strip')) ?? ''), { what: 'the project strip' });
    assert.ok(await button('Save to project'));

    await type('#qz-ad-assignmentTitle', 'Poster <Draft> & Layout');
    const number = await find('#qz-ad-assignmentNumber');
    await number.sendKeys(Key.END, Key.BACK_SPACE, '3');
    assert.equal(await value('#qz-ad-submissionFolderNumber'), '3');
    await type('#qz-ad-weightPercentage', '20');
    await type('#qz-ad-subjectArea', 'Graphic Design');
    await type('#qz-ad-courseCode', 'MDIA1200');
    await press(await find('.qz-ad-rich[data-field="assignmentDescription"] .ProseMirror'));
    await driver().switchTo().activeElement().sendKeys('Design a poster for a campus event.');
    await type('input[aria-label="Outcome 1"]', 'Apply layout principles');
    await press(await find('#qz-ad-dueWeek'));
    await press(await find('#qz-ad-dueWeek option[value="6"]'));
    assert.equal(await value('#qz-ad-dueWeek'), '6');

    await clickButton('Save to project');
    const saved = await app.page.answerNextBox('message', null);
    const folder = /^Saved the assignment details in (.+)\.$/.exec(saved.message)?.[1];
    assert.ok(folder, saved.message);
    assert.ok(folder.startsWith(project), folder);
    const stored = await readFile(path.join(folder, 'assignment.json'), 'utf8');
    assert.match(stored, /Poster <Draft> & Layout/);
    assert.match(stored, /Apply layout principles/);
    await eventually(async () => /^Editing /.test((await text('.qz-ad-strip')) ?? ''), { what: 'the strip to name the saved assignment' });
    assert.equal((await driver().findElements(By.xpath('//button[normalize-space(.)="Save to project"]'))).length, 0);

    await clickButton('Export Student HTML');
    const student = await saveAs('student.html');
    assert.match(student.request.fileName, /^MDIA1200_Assignment_3_poster_.*layout_Student\.html$/);
    assert.match(student.written, /<title>Poster &lt;Draft&gt; &amp; Layout - MDIA1200<\/title>/);
    assert.match(student.written, /<strong>📅 Due:<\/strong> Week 6<\/div>/);
    assert.match(student.written, /<p>Design a poster for a campus event\.<\/p>/);
    assert.match(student.written, /<li><strong>CLO 1:<\/strong> Apply layout principles<\/li>/);

    await clickButton('Generate D2L HTML');
    assert.match(await text('[data-testid="assignment-output"]'), /<h1>Assignment 3: Poster &lt;Draft&gt; &amp; Layout<\/h1>/);
    await clickButton('Export D2L HTML');
    const d2l = await saveAs('d2l.html');
    assert.match(d2l.request.fileName, /^Assignment_3_poster_/);
    assert.match(d2l.written, /<p><strong>Due:<\/strong> \(Week 6\)<\/p>/);
    assert.match(d2l.written, /The <strong>Assignment 3<\/strong> submission folder/);
  });

  test('the custom due date takes digits typed on the keyboard part by part, Tab moving through its parts and then on', async () => {
    await app.page.chooseMenuItem('view.tab.assignment-prompt-generator');
    const field = await find('#qz-ad-dueDateCustom');
    await press(field);
    const focused = () => app.page.script('return document.activeElement?.id');
    // The newest application window: on a loaded machine the window of the launch that set up the project can
    // still be going away, and keys sent to it are lost.
    const window = (await findWindows(desktop, ' - ScoreHarbour$')).at(-1);
    // Keys as the keyboard gives them: a full year and a month that no second digit could keep in range each
    // move on by themselves.
    await pressKeys(desktop, window, '2', '0', '2', '6', '3', '9');
    await eventually(async () => (await value('#qz-ad-dueDateCustom')) === '2026-03-09', { what: 'the typed date' });
    assert.equal(await focused(), 'qz-ad-dueDateCustom');
    // Shift+Tab goes back to the month; from the day Tab leaves the field.
    await pressKeys(desktop, window, 'shift+Tab', '4');
    await eventually(async () => (await value('#qz-ad-dueDateCustom')) === '2026-04-09', { what: 'the month typed again' });
    assert.equal(await focused(), 'qz-ad-dueDateCustom');
    await pressKeys(desktop, window, 'Tab');
    await eventually(async () => (await focused()) !== 'qz-ad-dueDateCustom', { what: 'Tab to leave the field' });
    await clickButton('Generate D2L HTML');
    await eventually(async () => /\(Week 6 - 2026-04-09\)/.test((await text('[data-testid="assignment-output"]')) ?? ''), { what: 'the typed date in the D2L HTML' });
  });

  test('a rubric prompt composed from the details and saved', async () => {
    await app.page.chooseMenuItem('view.tab.ai-prompt-generator');
    await find('[data-page="ai-prompt-generator"]');
    await eventually(async () => /Assignment detected: “Poster <Draft> & Layout”/.test((await text('.qz-rp-banner')) ?? ''), { what: 'the Import Assignment Data banner' });
    await clickButton('Import Data');
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Assignment data imported successfully! Review and adjust as needed.');
    assert.equal(await value('#qz-rp-points'), '80');
    const program = await find('#qz-rp-program');
    await program.sendKeys(Key.END);
    await clickButton('Generate AI Prompt');
    const prompt = await eventually(() => text('[data-testid="rubric-prompt-output"]'), { what: 'the prompt' });
    assert.match(prompt, /\*\*Assignment Type:\*\* Poster <Draft> & Layout/);
    assert.match(prompt, /- Total Points: 80 points/);
    assert.match(prompt, /- Learning objectives: CLO1: Apply layout principles/);
    await clickButton('Download as File');
    const file = await saveAs('rubric-prompt.txt');
    assert.match(file.request.fileName, /^ai-rubric-prompt-poster-.*layout\.txt$/);
    assert.equal(file.written, prompt);
    await clickButton('Go back to Rubric Generator');
    await find('#qz-rp-type');
  });

  test('a lesson plan saved, cleared and opened again', async () => {
    await app.page.chooseMenuItem('view.tab.lesson-planner');
    await find('[data-page="lesson-planner"]');
    await type('#qz-lp-topic', 'Colour: Theory?');
    await type('#qz-lp-field-bridgeIn', 'Show two posters side by side.');
    await type('input[aria-label="Activity 1 minutes"]', '15');
    await type('textarea[aria-label="Activity 1"]', 'Mini-lecture on colour wheels');
    await clickButton('Add activity');
    await type('input[aria-label="Activity 2 minutes"]', '7,5');
    assert.equal(await text('.qz-lp-minutes'), '22.5 min lesson');
    assert.equal(await text('.qz-lp-progress-count'), '2 of 6 stages planned');

    await clickButton('Save lesson plan…');
    const saved = await saveAs('plan.json');
    assert.equal(saved.request.fileName, 'Lesson Plan - Colour Theory.json');
    const plan = JSON.parse(saved.written);
    assert.equal(plan.lessonTopic, 'Colour: Theory?');
    assert.equal(plan.activities.length, 2);

    await click('#qz-page-actions button[title="More commands"]');
    await clickButton('Clear lesson plan');
    await app.page.answerNextBox('confirm', true);
    await eventually(async () => (await value('#qz-lp-topic')) === '', { what: 'the plan to be cleared' });

    await app.page.chooseFile('lesson-plan-file', 'plan.json', saved.written, () => clickButton('Open…'));
    await eventually(async () => (await value('#qz-lp-topic')) === 'Colour: Theory?', { what: 'the plan opened again' });
    assert.equal(await value('textarea[aria-label="Activity 1"]'), 'Mini-lecture on colour wheels');
    assert.equal(await text('.qz-lp-minutes'), '22.5 min lesson');
  });
});
