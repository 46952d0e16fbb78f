// The Assignments and Rubrics libraries in the real application, driven like
// a user: a Word document and a web page taken into a project through the New
// assignment wizard, an assignment renamed in bulk edit, a loose file tidied
// into its folder, and a rubric of the project opened in the Rubric Builder.
// The .docx files are made here with the interface's own zip writer, with made-up text; a table in
// one of them stays a table through an edit in Assignment Details and Save to its assignment.
// With SCOREHARBOUR_SHOTS set, pictures of each step are saved there.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { eventually, launchApp, skipStartScreens, startDesktop, startWindowManager } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const XLSX = createRequire(path.join(here, '../../ui/package.json'))('@e965/xlsx');
const SHOTS = process.env.SCOREHARBOUR_SHOTS;
const SCREEN = process.env.SCOREHARBOUR_SCREEN ?? '1400x900x24';
const PROJECT = 'PHYS120 Fall 2031';

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const paragraph = (text, style) => `<w:p>${style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : ''}<w:r><w:t>${text}</w:t></w:r></w:p>`;

// A table as word processors write one: its grid, a header row, each cell's width and paragraph style.
const tableCell = (text) => `<w:tc><w:tcPr><w:tcW w:w="4320" w:type="dxa"/></w:tcPr><w:p><w:pPr><w:pStyle w:val="Compact"/></w:pPr><w:r><w:t>${text}</w:t></w:r></w:p></w:tc>`;
const tableRow = (cells, header = false) => `<w:tr>${header ? '<w:trPr><w:tblHeader/></w:trPr>' : ''}${cells.map(tableCell).join('')}</w:tr>`;
const table = ([head, ...rows]) =>
  `<w:tbl><w:tblPr><w:tblStyle w:val="Table"/><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="4320"/><w:gridCol w:w="4320"/></w:tblGrid>${tableRow(head, true)}${rows.map((row) => tableRow(row)).join('')}</w:tbl>`;

const OPTICS = paragraph('Lab 4: Optics', 'Heading1') + paragraph('Measure the focal length of two lenses.') + paragraph('Bring a ruler', 'ListBullet') + paragraph('Bring a lamp', 'ListBullet');
const FRICTION_PARTS = [
  ['Part', 'Weight'],
  ['Data table', '40%'],
  ['Graph', '60%'],
];
const FRICTION = paragraph('Lab 5: Friction', 'Heading1') + paragraph('Pull the block at three speeds.') + table(FRICTION_PARTS) + paragraph('Hand in one report per pair.');

// The rows of the tables in an HTML text, each as its cells' texts.
const tableRows = (html) =>
  [...html.matchAll(/<tr\b[^>]*>(.*?)<\/tr>/g)].map(([, row]) => [...row.matchAll(/<t[dh]\b[^>]*>(.*?)<\/t[dh]>/g)].map(([, cell]) => cell.replace(/<[^>]*>/g, '')));

function wordDocument(body) {
  const archive = XLSX.CFB.utils.cfb_new();
  XLSX.CFB.utils.cfb_add(archive, '[Content_Types].xml', Buffer.from('<?xml version="1.0"?><Types/>'));
  XLSX.CFB.utils.cfb_add(archive, 'word/document.xml', Buffer.from(`<?xml version="1.0" encoding="UTF-8"?><w:document ${W}><w:body>${body}</w:body></w:document>`));
  return [...XLSX.CFB.write(archive, { type: 'buffer', fileType: 'zip' })];
}

const WEB_PAGE = '<html><head><title>Ignored</title><script>window.ran = true</script></head><body><h1>Pendulum Swing</h1><p onclick="x()">Time <b>ten</b> swings.</p><script>window.ran = true</script></body></html>';

const RUBRIC = {
  assignmentInfo: { title: 'Lab report rubric', description: 'For every lab' },
  rubricLevels: [
    { level: 'good', name: 'Good', multiplier: 1 },
    { level: 'fair', name: 'Fair', multiplier: 0.5 },
  ],
  criteria: [
    { id: 'method', name: 'Method', maxPoints: 10, levels: { good: { description: 'Every step shown' }, fair: { description: 'Some steps shown' } } },
    { id: 'results', name: 'Results', maxPoints: 10, levels: { good: { description: 'Right and explained' }, fair: { description: 'Right' } } },
  ],
};

describe('the Assignments and Rubrics libraries', () => {
  let desktop;
  let app;
  let manager;
  let project;

  before(async () => {
    desktop = await startDesktop({ screen: SCREEN });
    await skipStartScreens(desktop);
    project = path.join(desktop.home.documents, PROJECT);
    await mkdir(project, { recursive: true });
    // Maximised under a window manager, the window is as large as the screen, as a user's would be.
    manager = await startWindowManager(desktop);
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
    await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
    await app.page.call('test_maximize_window', { maximized: true });
    await eventually(async () => (await app.page.call('test_window_state')).maximized, { what: 'the window to maximise' });
    await app.page.call('make_project_folder', { path: project });
    await writeFile(path.join(project, 'Rubrics', 'Lab report rubric.json'), JSON.stringify(RUBRIC, null, 2));
    // A loose description in the project's top folder, for the tidy to put into place.
    await writeFile(path.join(project, 'A3 - Ramp.json'), JSON.stringify({ assignmentTitle: 'Ramp', assignmentNumber: 'A3' }));
    await app.page.chooseMenuItem('file.setProject');
    await app.page.answerNextBox('folder', project);
  });

  after(async () => {
    await app?.quit();
    manager?.stop();
    await desktop?.stop();
  });

  const driver = () => app.driver;
  const text = (css) => app.page.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  const byText = (tag, label) => eventually(async () => (await driver().findElements(By.xpath(`//${tag}[normalize-space(.)="${label}"]`)))[0], { what: `${tag} "${label}"` });
  const clickText = async (tag, label) => (await byText(tag, label)).click();
  const shown = (css, what) => eventually(async () => (await driver().findElements(By.css(css)))[0], { what });
  const assignmentFolders = async () => (await readdir(path.join(project, 'Assignments'))).sort();
  const readDetails = async (folder) => JSON.parse(await readFile(path.join(project, 'Assignments', folder, 'assignment.json'), 'utf8'));

  async function shot(name) {
    if (SHOTS === undefined) return;
    await mkdir(SHOTS, { recursive: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await writeFile(path.join(SHOTS, `${name}.png`), Buffer.from(await driver().takeScreenshot(), 'base64'));
  }

  async function newAssignment({ shortName, name, file, contents, folder }) {
    await (await shown('[data-tour="assignment-library"]', 'the Assignments entry')).click();
    await shown('[data-page="assignment-library"] .qz-library-scope', 'the Assignments page');
    await clickText('button', 'New assignment');
    const code = await shown('.qz-wizard input[placeholder="A3"]', 'the wizard');
    await app.page.replaceText(code, shortName);
    await (await shown('.qz-wizard input[placeholder="Pendulum Swing"]', 'the name field')).sendKeys(name);
    await shot(`${shortName}-1-name`);
    await clickText('button', 'Next');
    await app.page.chooseFile('assignment-import-file', file, contents, async () => (await shown('.qz-wizard-choice', 'the choices')).click(), 'application/octet-stream');
    await shown('.qz-wizard-summary', 'the summary of the file');
    await shot(`${shortName}-2-start`);
    await clickText('button', 'Next');
    await (await shown('.qz-wizard-check input', 'the not-set box')).click();
    await shot(`${shortName}-3-due`);
    await clickText('button', 'Create assignment');
    await eventually(async () => (await assignmentFolders()).includes(folder), { what: `the folder ${folder}` });
    await eventually(async () => (await driver().findElements(By.css('.qz-wizard'))).length === 0, { what: 'the wizard to close' });
    return readDetails(folder);
  }

  test('a Word document and a web page become assignments through the wizard', async () => {
    const word = await newAssignment({ shortName: 'A1', name: 'Optics lab', file: 'optics.docx', contents: wordDocument(OPTICS), folder: 'A1 - Optics lab' });
    assert.equal(word.assignmentTitle, 'Optics lab');
    assert.equal(word.assignmentNumber, 'A1');
    assert.equal(word.assignmentDescription, '<p>Measure the focal length of two lenses.</p><ul><li><p>Bring a ruler</p></li><li><p>Bring a lamp</p></li></ul>');
    assert.equal(word.dueNotSet, true);

    const web = await newAssignment({ shortName: 'A2', name: 'Pendulum', file: 'pendulum.html', contents: WEB_PAGE, folder: 'A2 - Pendulum' });
    assert.equal(web.assignmentDescription, '<p>Time <strong>ten</strong> swings.</p>');
    assert.equal(await app.page.script('return window.ran ?? null'), null);
  });

  test('an assignment is renamed in bulk edit and its folder follows', async () => {
    await (await shown('[data-tour="assignment-library"]', 'the Assignments entry')).click();
    await eventually(async () => (await driver().findElements(By.css('.qz-assign-table tbody tr.qz-library-row'))).length === 2, { what: 'two assignments listed' });
    await shot('assignments-list');
    await clickText('button', 'Bulk edit');
    const nameCell = await eventually(
      async () => (await driver().findElements(By.css('.qz-bulk input[data-col="1"]'))).find(async (input) => (await input.getAttribute('value')) === 'Optics lab'),
      { what: 'the name cells' },
    );
    const cells = await driver().findElements(By.css('.qz-bulk input[data-col="1"]'));
    let optics = nameCell;
    for (const cell of cells) if ((await cell.getAttribute('value')) === 'Optics lab') optics = cell;
    await app.page.replaceText(optics, 'Lenses and mirrors');
    await shot('assignments-bulk');
    await clickText('button', 'Save');
    await eventually(async () => (await assignmentFolders()).includes('A1 - Lenses and mirrors'), { what: 'the renamed folder' });
    assert.equal((await readDetails('A1 - Lenses and mirrors')).assignmentTitle, 'Lenses and mirrors');
    await eventually(async () => (await text('.qz-assign-table'))?.includes('Lenses and mirrors'), { what: 'the list to follow' });
  });

  test('Tidy up puts the loose description into its own folder', async () => {
    const tidy = await eventually(async () => (await driver().findElements(By.xpath('//button[starts-with(normalize-space(.), "Tidy up (")]')))[0], { what: 'the Tidy up command' });
    await tidy.click();
    const question = await app.page.answerNextBox('confirm', true);
    assert.match(question.message, /^Tidy up PHYS120 Fall 2031\?/);
    assert.equal((await app.page.answerNextBox('message', null)).message, '1 file put in place.');
    await eventually(async () => (await assignmentFolders()).some((name) => name.startsWith('A3')), { what: 'the tidied assignment' });
    await eventually(async () => (await text('.qz-assign-table'))?.includes('Ramp'), { what: 'the tidied assignment in the list' });
    await shot('assignments-tidied');
  });

  test('a rubric of the project opens from the Rubrics page in the Rubric Builder', async () => {
    await (await shown('[data-tour="rubric-library"]', 'the Rubrics entry')).click();
    const row = await eventually(
      async () => (await driver().findElements(By.xpath('//table[@aria-label="Rubrics"]//button[normalize-space(.)="Lab report rubric"]')))[0],
      { what: 'the project rubric listed' },
    );
    assert.match(await text('[data-page="rubric-library"] .qz-library-table tbody'), /2\s*2\s*20/);
    await shot('rubrics-list');
    await row.findElement(By.xpath('ancestor::tr//button[normalize-space(.)="Open"]')).click();
    // A session rubric that is not in the library is asked about first; the user goes on.
    await eventually(async () => {
      if (await app.page.script('return document.querySelector(\'[data-page="rubric-creator"]\') !== null')) return true;
      const log = await app.page.call('test_dialog_log');
      const index = log.findIndex((entry) => !('answer' in entry) && entry.waits !== false);
      if (index >= 0) await app.page.answerBox(index, log[index].type === 'confirm' ? true : null);
      return false;
    }, { what: 'the Rubric Builder' });
    // The Builder shows the rubric's criteria, with its title in a field or its text.
    await eventually(
      async () =>
        (await app.page.script(`const page = document.querySelector('[data-page="rubric-creator"]');
          const values = [...page.querySelectorAll('input, textarea')].map((field) => field.value).join(' ');
          const all = page.innerText + ' ' + values;
          return all.includes('Lab report rubric') && all.includes('Method') && all.includes('Results');`)) === true,
      { what: 'the rubric in the Builder' },
    );
    await shot('rubric-builder');
  });

  test('a table in a Word document stays a table through an edit in Assignment Details and Save to its assignment', async () => {
    const imported = await newAssignment({ shortName: 'A5', name: 'Friction', file: 'friction.docx', contents: wordDocument(FRICTION), folder: 'A5 - Friction' });
    assert.deepEqual(tableRows(imported.assignmentDescription), FRICTION_PARTS);

    await app.page.chooseMenuItem('view.tab.assignment-prompt-generator');
    await shown('[data-page="assignment-prompt-generator"]', 'Assignment Details');
    if (!/^Editing A5 /.test((await text('.qz-ad-strip')) ?? '')) {
      await (await shown('select[aria-label="Open from the Assignments library"]', 'the Open list')).click();
      await (await byText('option', 'A5 · Friction')).click();
    }
    await eventually(async () => /^Editing A5 /.test((await text('.qz-ad-strip')) ?? ''), { what: 'A5 open in Assignment Details' });
    const description = '.qz-ad-rich[data-field="assignmentDescription"] .ProseMirror';
    const weight = await eventually(
      async () => (await driver().findElements(By.xpath('//div[@data-field="assignmentDescription"]//td[normalize-space(.)="40%"]')))[0],
      { what: 'the table in the description editor' },
    );
    await app.page.script('arguments[0].scrollIntoView({ block: "center" })', weight);
    await weight.click();
    await driver().switchTo().activeElement().sendKeys(Key.END, ' of the mark');
    await eventually(async () => (await text(`${description} table`))?.includes('40% of the mark'), { what: 'the typed words in the cell' });
    await shot('friction-table-edited');

    await (await byText('button', 'Save to A5')).click();
    assert.match((await app.page.answerNextBox('message', null)).message, /^Saved the assignment details in .*A5 - Friction\.$/);
    const saved = await readDetails('A5 - Friction');
    assert.deepEqual(tableRows(saved.assignmentDescription), [FRICTION_PARTS[0], ['Data table', '40% of the mark'], FRICTION_PARTS[2]]);
    assert.match(saved.assignmentDescription, /Pull the block at three speeds\..*<table\b.*Hand in one report per pair\./);
  });
});
