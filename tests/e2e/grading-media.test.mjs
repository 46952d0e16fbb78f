// Feedback media and the grade report in the real application: a PNG and a
// PDF, made by our fixture script, are dropped as feedback files for a student; their
// thumbnails come from the page's own canvas and pdf.js worker; the report
// saved as HTML carries both; the PDF export of a long report is read back
// page by page; and the AI prompt found on the system clipboard holds none
// of the student's details.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { By, Key } from 'selenium-webdriver';
import { ballPng, notesPdf } from '../fixtures/make-feedback-files.mjs';
import { choosePicture, dropFeedbackFiles, gradingSession, openForGrading } from './grading-media-steps.mjs';
import { eventually, runX, startPastStartScreens } from './harness.mjs';

const run = promisify(execFile);

const STUDENT = { id: '70431', name: 'Mira Okafor', email: 'mokafor@college.example', component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active' };
const CLASS_LIST = {
  students: [STUDENT],
  gradingProgress: [{ status: 'pending', gradeType: null, lastModified: null }],
  courseMetadata: { courseCode: 'ANIM101', courseName: 'Motion Basics', programType: 'Degree', instructor: 'Theo Brandt', term: 'Fall' },
};
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.6, color: '#f59e0b' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
// Long descriptions, so that the report runs over several pages.
const LONG = 'The animation shows how weight, timing and spacing work together across the shot; the arcs stay readable, the holds are given enough frames, and the squash and stretch keep the volume of the ball constant while it travels. ';
const RUBRIC = {
  assignmentInfo: { title: 'Bouncing Ball', description: 'A ball bouncing across the frame.', totalPoints: 120, passingThreshold: 60 },
  rubricLevels: LEVELS,
  criteria: Array.from({ length: 12 }, (_, index) => ({
    id: `c${index + 1}`,
    name: `Criterion ${index + 1}`,
    description: LONG.repeat(3),
    maxPoints: 10,
    levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name}: ${LONG}</p>` }])),
  })),
};
// Pages of a PDF as small greyscale pictures: each must have something drawn on it.
async function pagesWithInk(file) {
  const { stdout } = await run('pdfinfo', [file]);
  const count = Number(/Pages:\s+(\d+)/.exec(stdout)[1]);
  const inked = [];
  for (let page = 1; page <= count; page += 1) {
    const { stdout: pgm } = await run('pdftoppm', ['-gray', '-r', '20', '-f', String(page), '-l', String(page), file], { encoding: 'buffer', maxBuffer: 1 << 24 });
    const head = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.subarray(0, 40).toString('latin1'));
    const pixels = pgm.subarray(head[0].length);
    inked.push(pixels.some((value) => value < 200));
  }
  return { count, inked };
}

// Holds a picture on the system clipboard, as a screenshot tool does, until it is ended.
const CLIPBOARD_PICTURE = `import gi, sys
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk, Gdk, GdkPixbuf, GLib
Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_image(GdkPixbuf.Pixbuf.new_from_file(sys.argv[1]))
print('ready', flush=True)
GLib.timeout_add(60000, Gtk.main_quit)
Gtk.main()`;

const CLIPBOARD_READER = `import gi
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk, Gdk
text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()
print(text or '', end='')`;

describe('feedback media and the grade report', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const clickText = (tag, label, within) => app.page.clickText(tag, label, within);
  const exportItem = async (label) => {
    await clickText('button', 'Export');
    await app.page.find('[role="menuitem"]');
    await (await driver().findElement(By.xpath(`//*[@role="menuitem"][contains(normalize-space(.), "${label}")]`))).click();
  };

  test('a PNG and a PDF dropped for a student reach the report, its PDF has no blank page, and the prompt keeps the student out', async () => {
    const folder = await openForGrading(app, desktop, gradingSession(CLASS_LIST), RUBRIC, { name: 'anim101' });

    // A comment naming the student, her id and her e-mail, in the Grid view.
    await app.page.press(await driver().findElement(By.xpath('//div[@aria-label="Criteria view"]//button[normalize-space(.)="Grid"]')));
    await app.page.press(await driver().findElement(By.xpath('//section[@data-criterion="c1"]//button[normalize-space(.)="Excellent10points"]')));
    await app.page.click('section[data-criterion="c1"] .qz-comment-content');
    const box = await app.page.find('section[data-criterion="c1"] .ProseMirror');
    await box.sendKeys('Mira, the ball keeps its volume. Mira Okafor (70431, mokafor@college.example) should watch frame 12.');
    await eventually(async () => (await app.page.text('section[data-criterion="c1"] .ProseMirror'))?.includes('frame 12'), { what: 'the comment' });

    const png = ballPng();
    const pdf = notesPdf(['Marked-up notes: page one', 'Marked-up notes: page two']);

    // A screenshot for the criterion through its chooser, and a frame note with its frame.
    await app.page.script('document.querySelector(\'[data-testid="criterion-image-input"]\').click = () => {};');
    await app.page.click('section[data-criterion="c1"] .qz-image-drop .qz-btn');
    await choosePicture(app, 'c1', 'frame-12.png', png);
    await app.page.find('section[data-criterion="c1"] .qz-image-thumb img');
    assert.equal(await app.page.text('section[data-criterion="c1"] .qz-image-count'), '1/8');
    await clickText('button', 'Add frame notes');
    const frame = await app.page.find('section[data-criterion="c1"] .qz-frame-note-frame');
    await frame.sendKeys('f12');
    await (await app.page.find('section[data-criterion="c1"] .qz-frame-note-text')).sendKeys('The ball sinks into the floor here.');
    await eventually(async () => (await app.page.text('section[data-criterion="c1"] .qz-frame-notes')) !== null, { what: 'the frame note' });

    // A screenshot on the system clipboard pasted into another criterion's comment box with Ctrl+V:
    // the web view's paste event comes without it, and the host hands it over.
    const shotFile = path.join(folder, 'screenshot.png');
    await writeFile(shotFile, png);
    const owner = spawn('/usr/bin/python3', ['-c', CLIPBOARD_PICTURE, shotFile], { env: desktop.env, stdio: ['ignore', 'pipe', 'inherit'] });
    try {
      await new Promise((resolve, reject) => {
        owner.stdout.once('data', resolve);
        owner.once('exit', reject);
      });
      await app.page.press(await driver().findElement(By.xpath('//section[@data-criterion="c2"]//button[normalize-space(.)="Excellent10points"]')));
      await app.page.click('section[data-criterion="c2"] .qz-comment-content');
      await (await app.page.find('section[data-criterion="c2"] .ProseMirror')).sendKeys(Key.chord(Key.CONTROL, 'v'));
      await app.page.find('section[data-criterion="c2"] .qz-image-thumb img');
      assert.equal(await app.page.text('section[data-criterion="c2"] .qz-image-count'), '1/8');
    } finally {
      owner.kill();
    }

    // Drop both files on the feedback files panel, as a file manager would.
    await dropFeedbackFiles(app, [
      ['marked-frame.png', 'image/png', png],
      ['fixture-notes.pdf', 'application/pdf', pdf],
    ]);
    await eventually(async () => (await driver().findElements(By.css('.qz-ffile'))).length === 2, { what: 'two feedback files listed' });
    // Thumbnails: the picture through a canvas, the PDF's first page through pdf.js in its module worker.
    await eventually(async () => (await driver().findElements(By.css('.qz-ffile-thumb img'))).length === 2, { what: 'both thumbnails' });
    await eventually(async () => (await app.page.text('.qz-ffile:nth-child(2) .qz-ffile-meta'))?.startsWith('PDF · 2 pages'), { what: 'the PDF page count' });
    assert.equal(await app.page.text('.qz-ffiles-foot'), '2 of 2 printed with the report · Kept in this session. Set a project on Home to keep videos and large files.');

    // The report as HTML shows both files.
    const htmlFile = path.join(folder, 'report.html');
    await exportItem('Report as HTML');
    await app.page.answerNextBox('save', htmlFile);
    const html = await eventually(async () => readFile(htmlFile, 'utf8').catch(() => null), { what: 'the saved report' });
    assert.match(html, /📎 Feedback Files/);
    assert.match(html, /<span class="ff-name">marked-frame\.png<\/span><span class="ff-note">attached below<\/span>/);
    assert.match(html, /<span class="ff-name">fixture-notes\.pdf<\/span><span class="ff-note">2 pages attached below<\/span>/);
    assert.match(html, /<h3>Feedback notes: fixture-notes\.pdf, page 2 of 2<\/h3><img src="data:image\/jpeg;base64,/);
    assert.match(html, /<h3>Feedback notes: marked-frame\.png<\/h3><img src="data:image\/png;base64,/);
    assert.match(html, /<div class="criterion-images"[^>]*><img src="data:image\/png;base64,[^"]+" alt="Image 1 for Criterion 1"/);
    assert.match(html, /Frame 12<\/td><td[^>]*>The ball sinks into the floor here\.<\/td>/);

    // The PDF file: the print dialog that follows it is left out here.
    await app.page.script(`window.__printed = 0;
      new MutationObserver((changes) => { for (const change of changes) for (const node of change.addedNodes) {
        if (node instanceof HTMLIFrameElement && node.getAttribute('sandbox') !== null) node.contentWindow.print = () => { window.__printed += 1; };
      } }).observe(document.body, { childList: true });`);
    // Whether the status bar's busy sign came while the PDF was made, as the page saw it.
    await app.page.script(`window.__workingSeen = false;
      new MutationObserver(() => { if (document.querySelector('.qz-status-working .qz-spin') !== null) window.__workingSeen = true; })
        .observe(document.querySelector('.qz-statusbar'), { childList: true, subtree: true });`);
    const pdfFile = path.join(folder, 'report.pdf');
    await exportItem('Report as PDF file');
    await app.page.answerNextBox('save', pdfFile);
    await eventually(async () => (await app.page.script('return window.__printed')) === 1, { what: 'the report printed after the PDF' });
    assert.equal(await app.page.script('return window.__workingSeen'), true, 'the busy sign showed while the PDF was made');
    await eventually(async () => (await driver().findElements(By.css('.qz-status-working'))).length === 0, { what: 'the busy sign gone once the PDF is made' });
    const { count, inked } = await pagesWithInk(pdfFile);
    assert.ok(count >= 5, `the report runs over several pages and three feedback pages follow (${count} pages)`);
    assert.deepEqual(inked.map((has, index) => (has ? 'drawn' : `page ${index + 1} blank`)), inked.map(() => 'drawn'));

    // The AI prompt, as copied to the system clipboard.
    await clickText('button', 'Generate AI Prompt');
    await app.page.find('.qz-ai-prompt textarea');
    await clickText('button', 'Copy AI Prompt');
    assert.equal((await app.page.answerNextBox('message', null)).message, 'AI feedback prompt copied to clipboard!');
    const copied = await runX(desktop, '/usr/bin/python3', ['-c', CLIPBOARD_READER]);
    assert.match(copied, /^NEW SUBMISSION — START FRESH\./);
    assert.match(copied, /"frameNotes": \[\n\s+"Frame 12: The ball sinks into the floor here\."\n\s+\]/);
    assert.match(copied, /"graderComments": "The ball keeps its volume\. the student \(, \) should watch frame 12\."|"graderComments": "The ball keeps its volume\. the student should watch frame 12\."/);
    for (const detail of ['Mira', 'Okafor', '70431', 'mokafor', 'college.example', 'Theo', 'Brandt']) assert.ok(!copied.includes(detail), `the prompt holds no ${detail}`);
  });
});
