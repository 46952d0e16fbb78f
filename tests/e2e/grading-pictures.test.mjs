// Pictures and feedback files a grader brings in, in the real window: a very
// large picture for a criterion is prepared in a worker while the page goes
// on answering, and feedback files that cannot be read for print (a locked
// PDF, a cut-off PDF, a HEIC photo) say so on their row as they are added,
// with "Print" left off. The files are made by our fixture script.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { ballPng, feedbackFiles } from '../fixtures/make-feedback-files.mjs';
import { choosePicture, dropFeedbackFiles, gradingSession, openForGrading } from './grading-media-steps.mjs';
import { eventually, startPastStartScreens } from './harness.mjs';

const STUDENT = { id: '58210', name: 'Ines Vogel', email: 'ivogel@college.example' };
const CLASS_LIST = { students: [STUDENT], gradingProgress: [{ status: 'pending', gradeType: null, lastModified: null }], courseMetadata: { courseCode: 'PHOT110', courseName: 'Light and Form' } };
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.6, color: '#f59e0b' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
const RUBRIC = {
  assignmentInfo: { title: 'Window Light', description: 'A portrait by a window.', totalPoints: 20, passingThreshold: 10 },
  rubricLevels: LEVELS,
  criteria: ['Exposure', 'Composition'].map((name, index) => ({
    id: `c${index + 1}`,
    name,
    description: `${name} of the portrait.`,
    maxPoints: 10,
    levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name}</p>` }])),
  })),
};

describe('pictures and feedback files brought in for a student', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
    await openForGrading(app, desktop, gradingSession(CLASS_LIST), RUBRIC, { name: 'phot110' });
    await app.page.press(await app.driver.findElement(By.xpath('//div[@aria-label="Criteria view"]//button[normalize-space(.)="Grid"]')));
    // A level given opens each criterion's comment, pictures and frame notes.
    for (const id of ['c1', 'c2']) await app.page.press(await app.driver.findElement(By.xpath(`//section[@data-criterion="${id}"]//button[normalize-space(.)="Excellent10points"]`)));
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('a 12000 × 9000 picture is prepared in a worker: the page shows it is at work and handles a click meanwhile', async () => {
    const page = app.page;
    const zone = 'section[data-criterion="c1"] .qz-image-drop';
    await page.find(zone);
    // Whether the strip was still at work when the other control's click was handled, as the page saw it.
    await page.script(`window.__handledWhilePreparing = null;
      document.querySelector('section[data-criterion="c2"]').addEventListener('click', (event) => {
        if (event.target.closest('button')?.textContent.trim() !== 'Add frame notes') return;
        window.__handledWhilePreparing = document.querySelector(arguments[0]).getAttribute('aria-busy') === 'true';
      }, { capture: true });
      window.__workerWarnings = [];
      const warn = console.warn;
      console.warn = (...args) => { window.__workerWarnings.push(args.join(' ')); warn(...args); };`, zone);

    await choosePicture(app, 'c1', 'studio-scan.png', ballPng(12000, 9000));
    await eventually(async () => (await page.script('return document.querySelector(arguments[0]).getAttribute("aria-busy")', zone)) === 'true', { what: 'the strip at work' });
    assert.equal(await page.text(`${zone} .qz-image-drop-hint`), 'Adding image…');
    assert.equal(await page.script('return document.querySelector(arguments[0] + " svg").classList.contains("qz-spin")', zone), true);

    await page.clickText('button', 'Add frame notes', '//section[@data-criterion="c2"]');
    await page.find('section[data-criterion="c2"] .qz-frame-note-frame');
    assert.equal(await page.script('return window.__handledWhilePreparing'), true, 'the click was handled while the picture was prepared');

    const size = await eventually(
      () => page.script('const picture = document.querySelector(\'section[data-criterion="c1"] .qz-image-thumb img\'); return picture?.complete && picture.naturalWidth > 0 ? [picture.naturalWidth, picture.naturalHeight] : null;'),
      { what: 'the prepared picture' },
    );
    assert.deepEqual(size, [1600, 1200]);
    assert.equal(await page.text('section[data-criterion="c1"] .qz-image-count'), '1/8');
    assert.equal(await page.script('return document.querySelector(arguments[0]).getAttribute("aria-busy")', zone), 'false');
    assert.deepEqual(await page.script('return window.__workerWarnings'), [], "the window's workers decode and draw");
  });

  test('a locked PDF, a cut-off PDF and a HEIC photo say why they cannot be printed, with Print left off', async () => {
    const page = app.page;
    const types = { pdf: 'application/pdf', png: 'image/png', heic: 'image/heic' };
    await dropFeedbackFiles(app, Object.entries(feedbackFiles()).map(([name, bytes]) => [name, types[name.split('.').pop()], bytes]));
    const rows = await eventually(async () => {
      const found = await page.script(`return [...document.querySelectorAll('.qz-ffile')].map((row) => [
        row.querySelector('.qz-ffile-name').textContent,
        row.querySelector('.qz-ffile-problem')?.textContent ?? null,
        row.querySelector('input[type="checkbox"]').checked,
        row.querySelector('.qz-ffile-thumb img') !== null])`);
      return found.length === 5 ? found : null;
    }, { what: 'five feedback files listed' });
    assert.deepEqual(rows, [
      ['marked-notes.pdf', null, true, true],
      ['ball-frame.png', null, true, true],
      ['locked-notes.pdf', 'Cannot be printed: The PDF is locked with a password.', false, false],
      ['cut-off-notes.pdf', 'Cannot be printed: Invalid PDF structure.', false, false],
      ['phone-photo.heic', 'Cannot be printed: The image could not be read.', false, false],
    ]);
    assert.equal(await page.text('.qz-ffiles-foot'), '2 of 5 printed with the report · Kept in this session. Set a project on Home to keep videos and large files.');
  });
});
