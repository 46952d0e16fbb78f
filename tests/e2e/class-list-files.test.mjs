// Class lists as records systems deliver them, imported in the real window's
// Class Manager: a file of text in no code page the program reads is refused
// in words, and a UTF-8 CSV without a byte order mark saved under an .xls name
// comes in with every accented name as written, at full marks.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { eventually, startPastStartScreens } from './harness.mjs';

const HEADER = ['Component', 'ID', 'Name', 'Program', 'Level', 'Campus', 'Status', 'Email'];
const NAMES = ['Dvořák, Antonín', 'Łukasiewicz, Zofia', 'Čermáková, Věra', 'Œuvray, Léa', 'Bækgaard, Søren'];

function rosterCsv() {
  const rows = [HEADER, ...NAMES.map((name, index) => ['LEC', `80020${index}`, `"${name}"`, 'MUSF', '01', 'North', 'Active', `student${index}@college.example`])];
  return rows.map((row) => row.join(',')).join('\r\n') + '\r\n';
}

// Text with control bytes and a byte Windows-1252 leaves undefined: neither UTF-8 nor Windows-1252.
const UNREADABLE = [...Buffer.from('ID,Name\r\n1,Ann\r\n', 'latin1'), 0x01, 0x02, 0x81, 0x9d];

describe('class lists delivered as text under a workbook name', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  // The page's file chooser, given bytes made here, after a press of its button.
  async function choose(name, bytes) {
    await app.page.script('document.querySelector(\'[data-testid="class-list-file"]\').click = () => {};');
    await app.page.clickText('button', 'Choose Excel File');
    await app.page.script(
      `const [name, bytes] = arguments;
       const input = document.querySelector('[data-testid="class-list-file"]');
       const files = new DataTransfer();
       files.items.add(new File([new Uint8Array(bytes)], name, { type: 'application/vnd.ms-excel' }));
       input.files = files.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      name, bytes);
  }

  test('the Class Manager refuses unreadable text in words and reads a UTF-8 CSV named .xls with its names right', async () => {
    await app.page.click('[data-tour="class-manager"]');
    await app.page.find('[data-testid="class-list-file"]');

    await choose('registrar-export.xls', UNREADABLE);
    const refusal = await eventually(async () => {
      const line = await app.page.text('[data-testid="class-import-status"]');
      return line?.includes('registrar-export.xls') ? line : null;
    }, { what: 'the refusal' });
    assert.match(refusal, /"registrar-export\.xls": The file is neither an Excel workbook nor text in UTF-8 or Windows-1252, so its names would be read wrong\./);

    await choose('MUS1402 roster.xls', [...Buffer.from(rosterCsv(), 'utf8')]);
    const names = await eventually(async () => {
      const shown = await app.page.script('return [...document.querySelectorAll(".cm-roster tbody tr")].map((row) => row.textContent)');
      return shown.length === NAMES.length ? shown : null;
    }, { what: 'the roster of five' });
    NAMES.forEach((name, index) => assert.ok(names[index].includes(name), `row ${index + 1} shows ${name}: ${names[index]}`));
    const summary = await app.page.text('[aria-label="Import Summary"]');
    assert.match(summary, /Data Quality.*100%/);
    assert.match(summary, /MUS1402 roster\.xls/);
  });
});
