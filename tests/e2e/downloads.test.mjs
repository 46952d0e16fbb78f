import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, launchApp, startDesktop } from './harness.mjs';

describe('downloads from the page', () => {
  let desktop;
  let app;

  before(async () => {
    desktop = await startDesktop();
    app = await launchApp(desktop, { args: ['--scripted-dialogs'] });
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  test('a download link the page clicks ends in a native save of its bytes', async () => {
    const target = path.join(desktop.home.documents, 'Lab 3 report.html');
    await app.page.invoke('test_dialog_script', { answers: [target] });
    await app.page.script(`
      const blob = new Blob(['<h1>Lab 3</h1>\\n', new Uint8Array([0xc3, 0xa9])], { type: 'text/html' });
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'Lab 3 report.html';
      document.body.appendChild(link);
      link.click();
      link.remove();`);
    const saved = await eventually(async () => {
      try {
        return await readFile(target);
      } catch {
        return null;
      }
    }, { what: 'the saved file' });
    // The page's bytes as they were, after the policy every saved HTML document carries first.
    const original = [...Buffer.from('<h1>Lab 3</h1>\n'), 0xc3, 0xa9];
    assert.match(saved.toString('utf8'), /^<meta http-equiv="Content-Security-Policy" content="default-src 'none';[^"]*">/);
    assert.deepEqual([...saved].slice(-original.length), original);
    const log = (await app.page.invoke('test_dialog_log')).value;
    const request = log.find((entry) => entry.kind === 'save' || entry.type === 'save' || 'fileName' in entry || 'file_name' in entry);
    assert.ok(request, JSON.stringify(log));
  });
});
