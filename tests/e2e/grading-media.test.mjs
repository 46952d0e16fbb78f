// Feedback media and the grade report in the real application: a PNG and a
// PDF, both made here, are dropped as feedback files for a student; their
// thumbnails come from the page's own canvas and pdf.js worker; the report
// saved as HTML carries both; the PDF export of a long report is read back
// page by page; and the AI prompt found on the system clipboard holds none
// of the student's details.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { deflateSync } from 'node:zlib';
import { By, Key } from 'selenium-webdriver';
import { eventually, runX, startPastStartScreens } from './harness.mjs';

const run = promisify(execFile);

// ---- fixtures, made fresh ----

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit += 1) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
// A picture of a ball on a floor, 240 × 160.
function makePng(width = 240, height = 160) {
  const rows = [];
  for (let y = 0; y < height; y += 1) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x += 1) {
      const ball = (x - 120) ** 2 + (y - 70) ** 2 < 40 ** 2;
      const floor = y > 130;
      const [r, g, b] = ball ? [220, 60, 40] : floor ? [90, 90, 100] : [235, 240, 255];
      row.set([r, g, b], 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}
// A two-page letter PDF of marked-up notes, each page with a line of text and a filled box.
function makePdf(pages = ['Marked-up notes: page one', 'Marked-up notes: page two']) {
  const objects = [];
  const pageIds = pages.map((_, index) => 4 + index * 2);
  objects[1] = '<< /Type /Catalog /Pages 2 0 R >>';
  objects[2] = `<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pages.length} >>`;
  objects[3] = '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>';
  pages.forEach((words, index) => {
    const stream = `0.2 0.4 0.8 rg 72 500 300 150 re f 0 0 0 rg BT /F1 24 Tf 72 700 Td (${words}) Tj ET`;
    objects[4 + index * 2] = `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents ${5 + index * 2} 0 R >>`;
    objects[5 + index * 2] = `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`;
  });
  let out = '%PDF-1.4\n';
  const offsets = [];
  for (let id = 1; id < objects.length; id += 1) {
    offsets[id] = Buffer.byteLength(out, 'latin1');
    out += `${id} 0 obj\n${objects[id]}\nendobj\n`;
  }
  const xref = Buffer.byteLength(out, 'latin1');
  out += `xref\n0 ${objects.length}\n0000000000 65535 f \n`;
  for (let id = 1; id < objects.length; id += 1) out += `${String(offsets[id]).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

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
const SESSION = {
  rubric: null,
  classList: CLASS_LIST,
  gradingSession: { active: true, classListData: CLASS_LIST, currentStudentIndex: 0, currentStudent: STUDENT, startedAt: '2026-09-01T09:00:00.000Z' },
  currentStudent: STUDENT,
  activeTab: 'grading-tool',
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
    const folder = await mkdtemp(path.join(desktop.home.documents, 'media-'));
    const sessionFile = path.join(folder, 'anim101-session.json');
    await writeFile(sessionFile, JSON.stringify(SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', sessionFile);
    await eventually(async () => (await app.page.text('#qz-no-rubric-title')) === 'No Rubric Loaded', { what: 'the page without a rubric' });
    await app.page.chooseFile('grading-rubric-input', 'bouncing-ball.json', JSON.stringify(RUBRIC), () => clickText('button', 'Load Existing Rubric'));
    await app.page.answerNextBox('message', null);
    await eventually(async () => (await app.page.text('.qz-grading-name')) === 'Mira Okafor', { what: 'the student on the page' });

    // A comment naming the student, her id and her e-mail, in the Grid view.
    await app.page.press(await driver().findElement(By.xpath('//div[@aria-label="Criteria view"]//button[normalize-space(.)="Grid"]')));
    await app.page.press(await driver().findElement(By.xpath('//section[@data-criterion="c1"]//button[normalize-space(.)="Excellent10points"]')));
    await app.page.click('section[data-criterion="c1"] .qz-comment-content');
    const box = await app.page.find('section[data-criterion="c1"] .ProseMirror');
    await box.sendKeys('Mira, the ball keeps its volume. Mira Okafor (70431, mokafor@college.example) should watch frame 12.');
    await eventually(async () => (await app.page.text('section[data-criterion="c1"] .ProseMirror'))?.includes('frame 12'), { what: 'the comment' });

    const png = makePng();
    const pdf = makePdf();

    // A screenshot for the criterion through its chooser, and a frame note with its frame.
    await app.page.script('document.querySelector(\'[data-testid="criterion-image-input"]\').click = () => {};');
    await app.page.click('section[data-criterion="c1"] .qz-image-drop .qz-btn');
    await app.page.script(
      `const input = document.querySelector('section[data-criterion="c1"] [data-testid="criterion-image-input"]');
       const files = new DataTransfer();
       files.items.add(new File([Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0))], 'frame-12.png', { type: 'image/png' }));
       input.files = files.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      png.toString('base64'),
    );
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
    await app.page.script(
      `const [png, pdf] = arguments;
       const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
       const files = new DataTransfer();
       files.items.add(new File([bytes(png)], 'marked-frame.png', { type: 'image/png' }));
       files.items.add(new File([bytes(pdf)], 'fixture-notes.pdf', { type: 'application/pdf' }));
       const panel = document.querySelector('.qz-ffiles');
       panel.scrollIntoView({ block: 'center' });
       for (const type of ['dragenter', 'dragover', 'drop']) panel.dispatchEvent(new DragEvent(type, { dataTransfer: files, bubbles: true, cancelable: true }));`,
      png.toString('base64'),
      pdf.toString('base64'),
    );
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
    const pdfFile = path.join(folder, 'report.pdf');
    await exportItem('Report as PDF file');
    await app.page.answerNextBox('save', pdfFile);
    await eventually(async () => (await app.page.script('return window.__printed')) === 1, { what: 'the report printed after the PDF' });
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
