// Printing in the real application: the Rubric Builder's print layout comes
// out on the Letter page with the margins it asks for, and small. A test
// build started with --print-to writes each print into that folder as a PDF,
// as the print dialog's "Print to File" would, without the dialog.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, stat } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { By } from 'selenium-webdriver';
import { eventually, launchShown, skipStartScreens, startDesktop } from './harness.mjs';

const run = promisify(execFile);

describe('printing in the running application', () => {
  let desktop;
  let app;
  let prints;

  before(async () => {
    desktop = await startDesktop();
    prints = path.join(desktop.home.home, 'prints');
    await mkdir(prints, { recursive: true });
    await skipStartScreens(desktop);
    app = await launchShown(desktop, { args: ['--scripted-dialogs', `--print-to=${prints}`] });
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  async function press(locator) {
    const target = await eventually(async () => (await app.driver.findElements(locator))[0], { what: locator.toString() });
    await app.page.script('arguments[0].scrollIntoView({ block: "center" })', target);
    await target.click();
  }

  test('prints the rubric on Letter paper with its half-inch and 0.4-inch margins, in well under a megabyte', async () => {
    await press(By.css('[aria-label="Rubric Builder"]'));
    await eventually(() => app.page.script('return !!document.querySelector(".qz-rubric-builder")'), { what: 'the Rubric Builder' });
    await press(By.xpath('//button[@aria-haspopup="menu"][normalize-space(.)="Export"]'));
    await press(By.xpath('//button[@role="menuitem"][normalize-space(.)="Print / PDF…"]'));

    const file = path.join(prints, 'print-1.pdf');
    await eventually(async () => (await stat(file).catch(() => null)) !== null, { timeoutMs: 60000, what: 'the printed PDF' });
    const { stdout: info } = await run('pdfinfo', [file]);
    assert.match(info, /Page size:\s+612 x 792 pts \(letter\)/);

    // The first line's first word starts at the left margin, 0.4 in (28.8 pt), below the top one of 0.5 in.
    const { stdout: boxes } = await run('pdftotext', ['-bbox', '-f', '1', '-l', '1', file, '-']);
    const first = /<word xMin="([\d.]+)" yMin="([\d.]+)"/.exec(boxes);
    assert.ok(first, 'the page has text');
    assert.ok(Math.abs(Number(first[1]) - 28.8) < 1, `the text starts ${first[1]} pt from the left edge`);
    assert.ok(Number(first[2]) >= 36 - 2 && Number(first[2]) < 60, `the text starts ${first[2]} pt from the top edge`);

    // Seven level colours once embedded the whole system face seven times over (4.6 MB).
    const { size } = await stat(file);
    assert.ok(size < 400_000, `the PDF weighs ${size} bytes`);
  });
});
