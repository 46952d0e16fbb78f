import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, launchApp, startDesktop } from './harness.mjs';

describe('settings and workspace storage', () => {
  let desktop;
  let app;
  let dataFolder;

  before(async () => {
    desktop = await startDesktop();
    dataFolder = path.join(desktop.home.documents, 'ScoreHarbour');
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  const settings = {
    'scoreharbour.startOnHome': 'false',
    'scoreharbour.lastPage': 'grading-tool',
    'e2e.note': 'Zoë said "hi"\non two lines',
  };
  // The page's own text, with its spacing and number forms.
  const workspace = '{\n    "sessionName":"Week 3",  "score": 1.50,\n  "list": [1e2, -0]\n}\n';

  // The page sends the workspace's text as the request body.
  const writeWorkspace = (text) => app.page.invokeRaw('write_workspace', [...Buffer.from(text, 'utf8')], {});

  test('settings and workspace survive a restart of the real application', async () => {
    app = await launchApp(desktop);
    // The page writes its own settings at start; let that settle so our
    // direct write is the last one before the restart.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.deepEqual(await app.page.invoke('write_settings', { settings }), { ok: true, value: null });
    assert.deepEqual(await writeWorkspace(workspace), { ok: true, value: null });
    assert.deepEqual(await app.page.invoke('storage_info'), {
      ok: true,
      value: {
        dataDir: dataFolder,
        settingsFile: path.join(dataFolder, 'Settings', 'settings.json'),
        workspaceFile: path.join(dataFolder, 'Current Work', 'workspace.json'),
      },
    });
    await app.quit();
    app = undefined;

    // On disk: the host's own form of the settings, the page's text unchanged.
    assert.equal(
      await readFile(path.join(dataFolder, 'Settings', 'settings.json'), 'utf8'),
      '{\n  "e2e.note": "Zoë said \\"hi\\"\\non two lines",\n  "scoreharbour.lastPage": "grading-tool",\n' +
        '  "scoreharbour.startOnHome": "false"\n}',
    );
    assert.equal(await readFile(path.join(dataFolder, 'Current Work', 'workspace.json'), 'utf8'), workspace);

    app = await launchApp(desktop);
    const read = await app.page.invoke('read_settings');
    assert.equal(read.ok, true);
    for (const [key, value] of Object.entries(settings)) assert.equal(read.value[key], value, key);
    // The page restored the session from it and may already have saved its own form of it
    // (a second after its first change), so the host's read is held against the file as it is now.
    const workspaceFile = path.join(dataFolder, 'Current Work', 'workspace.json');
    await eventually(async () => {
      const stored = await app.page.invoke('read_workspace');
      return stored.ok && stored.value === (await readFile(workspaceFile, 'utf8')) && JSON.parse(stored.value).sessionName === 'Week 3';
    }, { what: 'the host to read the restored workspace as it stands on disk' });
  });

  test('invalid session data is refused and a damaged workspace is set aside', async () => {
    app ??= await launchApp(desktop);
    const refused = await writeWorkspace('{"unfinished": ');
    assert.equal(refused.ok, false);
    assert.match(refused.error, /^Refusing to save invalid session data: /);
    // What is stored is still whole: the test's text, or the page's own save of it.
    const stored = await app.page.invoke('read_workspace');
    assert.equal(stored.ok, true);
    assert.equal(JSON.parse(stored.value).sessionName, 'Week 3');

    assert.deepEqual(await app.page.invoke('set_aside_workspace'), { ok: true, value: null });
    assert.deepEqual(await app.page.invoke('read_workspace'), { ok: true, value: null });
    const names = await readdir(path.join(dataFolder, 'Current Work'));
    assert.equal(names.length, 1);
    assert.match(names[0], /^workspace-damaged-\d+\.json$/);
  });
});
