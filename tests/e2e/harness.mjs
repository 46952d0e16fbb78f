// Runs the real application under Xvfb with its own HOME and a private
// session bus, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, By, Key } from 'selenium-webdriver';
import { execFile } from 'node:child_process';

const here = path.dirname(fileURLToPath(import.meta.url));

// The one limit of every wait on the application, its desktop and its files:
// a wait ends as soon as its condition holds, so only a fault waits this long,
// and a loaded machine has all of it.
export const WAIT_MS = 60000;

export const appBinary = process.env.SCOREHARBOUR_APP ?? path.resolve(here, '../../out/test/scoreharbour');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function readLine(stream, matcher, what) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start in time`)), WAIT_MS);
    stream.on('data', (chunk) => {
      text += chunk.toString();
      const found = matcher(text);
      if (found !== undefined) {
        clearTimeout(timer);
        resolve(found);
      }
    });
  });
}

async function startDisplay(screen) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await readLine(xvfb.stdio[3], (text) => (/\d+\n/.test(text) ? `:${text.trim()}` : undefined), 'Xvfb');
  return { display, stop: () => xvfb.kill() };
}

// A bus of the test's own that starts no services on demand: no portals or
// accessibility daemons outlive the test or mount anything in its home.
const busConfig = `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

async function startSessionBus(env, home) {
  const config = path.join(home, 'session-bus.conf');
  await writeFile(config, busConfig);
  const bus = spawn('dbus-daemon', [`--config-file=${config}`, '--nofork', '--print-address=1'], {
    env,
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await readLine(bus.stdout, (text) => (text.includes('\n') ? text.trim() : undefined), 'dbus-daemon');
  return { address, stop: () => bus.kill() };
}

// A fresh home with its own Documents folder, so no test touches real data.
export async function makeHome() {
  const home = await mkdtemp(path.join(process.env.SCOREHARBOUR_E2E_TMP ?? tmpdir(), 'scoreharbour-e2e-'));
  const documents = path.join(home, 'Documents');
  await mkdir(documents, { recursive: true });
  await mkdir(path.join(home, '.config'), { recursive: true });
  await writeFile(path.join(home, '.config', 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n');
  return { home, documents, remove: () => rm(home, { recursive: true, force: true }) };
}

function cleanEnvironment(home) {
  const env = { ...process.env };
  for (const key of Object.keys(env)) {
    if (key.startsWith('XDG_') || key === 'DBUS_SESSION_BUS_ADDRESS' || key === 'WAYLAND_DISPLAY') delete env[key];
  }
  return {
    ...env,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local', 'share'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    GDK_BACKEND: 'x11',
    GTK_USE_PORTAL: '0',
    NO_AT_BRIDGE: '1',
  };
}

// One machine for a test file: a display (1600 × 1000 unless `screen` says
// otherwise, as "WIDTHxHEIGHTx24") and a session bus, reused by every
// application started in it.
export async function startDesktop({ screen = '1600x1000x24' } = {}) {
  const home = await makeHome();
  const display = await startDisplay(screen);
  const env = { ...cleanEnvironment(home.home), DISPLAY: display.display };
  const bus = await startSessionBus(env, home.home);
  env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  const outputs = [];
  return {
    env,
    home,
    // Every application started here hands in a reader of its terminal output;
    // one started without its page collector on purpose says so.
    watchOutput(read, { withoutCollector = false } = {}) {
      outputs.push({ read, withoutCollector });
    },
    // Fails, once all is torn down, when an application printed a GTK warning
    // or ran without its page collector.
    async stop() {
      bus.stop();
      display.stop();
      await home.remove();
      const warnings = outputs.flatMap(({ read }) => gtkWarnings(read()));
      assert.deepEqual(warnings, [], 'the application printed GTK warnings');
      const faults = outputs.filter(({ withoutCollector }) => !withoutCollector).flatMap(({ read }) => collectorFaults(read()));
      assert.deepEqual(faults, [], 'the application ran without its page collector');
    },
  };
}

// GTK's complaints about how it is used: each is a fault of ours.
export function gtkWarnings(output) {
  return output.split('\n').filter((line) => /\bGtk-(CRITICAL|WARNING)\b/.test(line));
}

// The program's word that the web process's page collector cannot run, or not in full.
export function collectorFaults(output) {
  return output.split('\n').filter((line) => /^ScoreHarbour: .*page collector/.test(line));
}

async function waitForDriver(port) {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not up yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('WebKitWebDriver did not start in time');
}

// Settings that start the program without the guided tour and the start
// prompt, for tests about other things; kept settings stay as they are.
export async function skipStartScreens(desktop) {
  const folder = path.join(desktop.home.documents, 'ScoreHarbour', 'Settings');
  const file = path.join(folder, 'settings.json');
  await mkdir(folder, { recursive: true });
  const settings = (await readJsonFile(file)) ?? {};
  Object.assign(settings, { 'scoreharbour.tutorialSeen': 'true', 'scoreharbour.showStartPrompt': 'false' });
  await writeFile(file, JSON.stringify(settings, null, 2));
}

// A desktop (`options` as startDesktop takes them) with the application shown in it,
// past the tour and the start prompt: {desktop, app}.
export async function startPastStartScreens(options) {
  const desktop = await startDesktop(options);
  await skipStartScreens(desktop);
  return { desktop, app: await launchShown(desktop) };
}

// Makes `project` a project folder and starts the application set to it, without
// the tour and the start prompt; answers the running application.
export async function launchInProject(desktop, project) {
  await mkdir(project, { recursive: true });
  const first = await launchShown(desktop);
  await first.page.call('make_project_folder', { path: project });
  await exitApp(first);
  await skipStartScreens(desktop);
  const file = path.join(desktop.home.documents, 'ScoreHarbour', 'Settings', 'settings.json');
  const settings = (await readJsonFile(file)) ?? {};
  Object.assign(settings, { 'scoreharbour.projectFolder': project, 'scoreharbour.recentProjectFolders': JSON.stringify([project]) });
  await writeFile(file, JSON.stringify(settings, null, 2));
  return launchShown(desktop);
}

// The processes `parent` started that are still running (not zombies).
async function runningChildren(parent) {
  const children = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    // pid (name) state ppid …: the name may hold blanks and parentheses.
    const [state, ppid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(ppid) === parent && state !== 'Z') children.push(Number(entry));
  }
  return children;
}

const isRunning = async (pid) => {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => null);
  return stat !== null && stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
};

// Starts the application under WebDriver; `args` follow the program name. `binary`
// starts another copy of the program, `env` adds to its environment, and
// `withoutCollector` says it is started without its page collector on purpose.
export async function launchApp(desktop, { args = [], binary = appBinary, env = {}, withoutCollector = false } = {}) {
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...desktop.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  driverProcess.stdout.on('data', (chunk) => (output += chunk.toString()));
  driverProcess.stderr.on('data', (chunk) => (output += chunk.toString()));
  desktop.watchOutput(() => output, { withoutCollector });
  await waitForDriver(port);
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'ScoreHarbour',
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
    })
    .build();
  const app = new AppSession(driver);
  await app.waitForReady();
  return {
    driver,
    page: app,
    output: () => output,
    /** The running processes under the driver (the application and the engine's), with their names. */
    async processes() {
      const found = [];
      for (let parents = [driverProcess.pid]; parents.length > 0; ) {
        const children = (await Promise.all(parents.map(runningChildren))).flat();
        for (const pid of children) found.push({ pid, name: (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '')).trim() });
        parents = children;
      }
      return found;
    },
    async quit() {
      const started = await runningChildren(driverProcess.pid);
      try {
        await settledWithin(driver.quit(), WAIT_MS, 'the driver did not end its session');
      } catch {
        // the window may already be gone; the driver goes either way
      }
      driverProcess.kill();
      // The next start in this desktop must not find this one still holding the
      // single-instance name: it would hand over to it and leave the driver waiting.
      const until = Date.now() + WAIT_MS;
      for (const pid of started) {
        while ((await isRunning(pid)) && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 50));
        if (await isRunning(pid)) process.kill(pid, 'SIGKILL');
      }
    },
  };
}

// Starts the application with scripted boxes and waits until its window shows.
export async function launchShown(desktop, { args = ['--scripted-dialogs'], ...options } = {}) {
  const app = await launchApp(desktop, { args, ...options });
  await eventually(() => app.page.isWindowVisible(), { what: 'the window to be shown' });
  return app;
}

// Waits until the window and its page are gone, then lets go of the driver.
export async function waitUntilClosed(app) {
  await eventually(async () => {
    try {
      await app.page.script('return 1');
      return false;
    } catch {
      return true;
    }
  }, { what: 'the window to close' });
  await app.quit();
}

// File > Exit as the user chooses it; its answer is lost when the window goes first.
export async function exitApp(app) {
  await app.page.asyncScript(
    `const done = arguments[0];
     window.__SCOREHARBOUR__.invoke('test_menu_activate', { id: 'file.exit' }).then(() => done(), () => done());`,
  ).catch(() => null);
  await waitUntilClosed(app);
}

// A JSON file's contents, or null while it is not there or caught mid-write.
export async function readJsonFile(file) {
  try {
    return JSON.parse(await readFile(file, 'utf8'));
  } catch {
    return null;
  }
}

// Starts the program a second time in the same desktop and waits for it to end;
// `name`, a shell word, is the name it is started under (its own path when absent).
export function startAgain(desktop, args, { cwd, name } = {}) {
  return new Promise((resolve, reject) => {
    const options = { env: { ...desktop.env, APP: appBinary }, cwd, stdio: ['ignore', 'pipe', 'pipe'] };
    const words = args.map((arg) => `'${arg}'`).join(' ');
    const child = name === undefined ? spawn(appBinary, args, options) : spawn('bash', ['-c', `exec -a ${name} "$APP" ${words}`], options);
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk.toString()));
    child.stderr.on('data', (chunk) => (output += chunk.toString()));
    desktop.watchOutput(() => output);
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error('the second start did not end'));
    }, WAIT_MS);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve({ code, output });
    });
  });
}

// The page's side, in the user's and the page's terms.
export class AppSession {
  constructor(driver) {
    this.driver = driver;
  }

  async waitForReady() {
    await this.driver.wait(
      () => this.driver.executeScript(
        'const root = document.getElementById("root"); return !!root && root.childElementCount > 0'),
      WAIT_MS,
      'the page did not render',
    );
  }

  // Marks the page, so that `isNewPage` tells when another has taken its place (File > New loads the page again).
  markPage() {
    return this.script('window.__pageBeforeReload = true');
  }

  // Whether the page marked is gone and a new one has rendered.
  isNewPage() {
    return this.script('const root = document.getElementById("root"); return window.__pageBeforeReload === undefined && !!root && root.childElementCount > 0')
      .catch(() => false);
  }

  // Chooses the menu item `id`, which loads the page again, and waits for the new page to render;
  // `meanwhile` runs before that (answering the question the item asks), and its answer is returned.
  // The item's own answer can go with the old page.
  async chooseReloadingMenuItem(id, meanwhile = async () => null) {
    await this.markPage();
    const chosen = this.call('test_menu_activate', { id }).catch(() => true);
    const answer = await meanwhile();
    assert.equal(await chosen, true, `the menu item ${id} is there and enabled`);
    await eventually(() => this.isNewPage(), { what: 'the page loaded again' });
    return answer;
  }

  // The text of the first element `css` finds, or null when there is none.
  text(css) {
    return this.script('return document.querySelector(arguments[0])?.textContent ?? null', css);
  }

  // The first element `css` finds, once there is one.
  find(css) {
    return eventually(async () => (await this.driver.findElements(By.css(css)))[0], { what: css });
  }

  // The first `tag` whose text is `label`, inside the XPath `within` if given, once there.
  findText(tag, label, within = '') {
    return eventually(async () => (await this.driver.findElements(By.xpath(`${within}//${tag}[normalize-space(.)="${label}"]`)))[0], { what: label });
  }

  async clickText(tag, label, within = '') {
    await this.press(await this.findText(tag, label, within));
  }

  // Into the middle of the window first: a header kept over the top of the page may cover it.
  async press(element) {
    await this.script('arguments[0].scrollIntoView({ block: "center" })', element);
    await element.click();
  }

  async click(css) {
    await this.press(await this.find(css));
  }

  // Replaces a field's text as a user does: select all, delete, type. WebDriver's clear()
  // sets the value behind React's back, and a draw before the typing puts the old text back.
  async replaceText(field, text) {
    await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await eventually(async () => (await field.getAttribute('value')) === '', { what: 'the field to be empty' });
    await field.sendKeys(text);
  }

  // A double click as a user's hand makes it: two presses where the pointer stays, the second
  // going to whatever is under it by then (a page the first press opened).
  async doubleClick(element) {
    await this.script('arguments[0].scrollIntoView({ block: "center" })', element);
    await this.driver.actions().move({ origin: element }).press().release().press().release().perform();
  }

  // From now on, every click the page gets: the button's text and the click count (`detail`).
  recordClicks() {
    return this.script(`window.__clicks = [];
      if (window.__clicksHeard) return;
      window.__clicksHeard = true;
      document.addEventListener('click', (event) => {
        const button = event.target instanceof Element ? event.target.closest('button') : null;
        window.__clicks.push([button?.textContent.trim() ?? null, event.detail]);
      }, true);`);
  }

  clicks() {
    return this.script('return window.__clicks ?? []');
  }

  // Calls a command as the page does; answers {ok, value} or {ok: false, error}.
  invoke(command, args = {}) {
    return this.driver.executeAsyncScript(
      `const [command, args, done] = arguments;
       window.__SCOREHARBOUR__.invoke(command, args).then(
         (value) => done({ ok: true, value: value instanceof ArrayBuffer ? Array.from(new Uint8Array(value)) : value }),
         (error) => done({ ok: false, error: String(error) }));`,
      command,
      args,
    );
  }

  // Calls a command and answers its value; a failure fails the test with the program's sentence.
  async call(command, args = {}) {
    const answer = await this.invoke(command, args);
    assert.equal(answer.ok, true, `${command}: ${answer.error}`);
    return answer.value;
  }

  // Chooses a window-menu item as the user does: it must be there and enabled.
  async chooseMenuItem(id) {
    assert.equal(await this.call('test_menu_activate', { id }), true, `the menu item ${id} is there and enabled`);
  }

  // The next box the program shows that nobody has answered yet, which must be of `type`: {index, request}.
  nextBox(type) {
    return eventually(async () => {
      const log = await this.call('test_dialog_log');
      const index = log.findIndex((entry) => !('answer' in entry) && entry.waits !== false);
      if (index < 0) return null;
      assert.equal(log[index].type, type, JSON.stringify(log[index]));
      return { index, request: log[index] };
    }, { what: `a ${type} box` });
  }

  // The user picks `contents` (a text, or a list of byte values) as the file `name` (of media type `type`) in the page's file chooser `testId`,
  // which `open` brings up; the chooser's native dialog is never shown.
  async chooseFile(testId, name, contents, open, type = 'application/json') {
    // A page's module can still be loading once its title shows.
    await eventually(() => this.script('return document.querySelector(`[data-testid="${arguments[0]}"]`) !== null;', testId), {
      what: `the file input ${testId}`,
      // What an open dialog said instead, such as a wizard step that did not move on.
      seen: () => this.script('return document.querySelector(\'[aria-modal="true"]\')?.innerText.slice(0, 400) ?? null'),
    });
    await this.script('document.querySelector(`[data-testid="${arguments[0]}"]`).click = () => {};', testId);
    await open();
    await this.script(
      `const [testId, name, contents, type] = arguments;
       const input = document.querySelector('[data-testid="' + testId + '"]');
       const files = new DataTransfer();
       // A list of byte values stands for a binary file.
       files.items.add(new File([Array.isArray(contents) ? new Uint8Array(contents) : contents], name, { type }));
       input.files = files.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      testId, name, contents, type);
  }

  // Answers every box still waiting, as a run that must not stop would: a file from
  // `answers.open` or `answers.save` (else cancel), OK for a question, "Don't Save" where offered.
  async answerPendingBoxes(answers = {}) {
    const log = await this.call('test_dialog_log');
    for (const [index, entry] of log.entries()) {
      if ('answer' in entry || entry.waits === false) continue;
      let answer = null;
      if (entry.type === 'open') answer = answers.open ?? null;
      else if (entry.type === 'save') answer = answers.save ?? null;
      else if (entry.type === 'confirm') answer = true;
      else if (entry.type === 'choose') answer = Math.max(0, entry.buttons.findIndex((label) => /don.?t|discard|without/i.test(label)));
      await this.call('test_dialog_answer', { index, answer });
    }
  }

  async answerBox(index, answer) {
    assert.equal(await this.call('test_dialog_answer', { index, answer }), true);
  }

  // Answers the next box, which must be of `type`; answers what it asked.
  async answerNextBox(type, answer) {
    const { index, request } = await this.nextBox(type);
    await this.answerBox(index, answer);
    return request;
  }

  invokeRaw(command, bytes, headers) {
    return this.driver.executeAsyncScript(
      `const [command, bytes, headers, done] = arguments;
       window.__SCOREHARBOUR__.invokeRaw(command, new Uint8Array(bytes), headers).then(
         (value) => done({ ok: true, value: value instanceof ArrayBuffer ? Array.from(new Uint8Array(value)) : value }),
         (error) => done({ ok: false, error: String(error) }));`,
      command,
      bytes,
      headers,
    );
  }

  windowCall(operation, args = {}) {
    return this.driver.executeAsyncScript(
      `const [operation, args, done] = arguments;
       window.__SCOREHARBOUR__.window.call(operation, args).then(
         (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
      operation,
      args,
    );
  }

  async isWindowVisible() {
    const answer = await this.windowCall('is_visible');
    return answer.ok && answer.value === true;
  }

  // Records every payload of a host event in the page, for `events`.
  recordEvents(event) {
    return this.driver.executeScript(
      `const [event] = arguments;
       window.__recorded = window.__recorded || {};
       window.__recorded[event] = [];
       window.__SCOREHARBOUR__.listen(event, (payload) => window.__recorded[event].push(payload));`,
      event,
    );
  }

  events(event) {
    return this.driver.executeScript('return (window.__recorded || {})[arguments[0]] || []', event);
  }

  script(source, ...args) {
    return this.driver.executeScript(source, ...args);
  }

  asyncScript(source, ...args) {
    return this.driver.executeAsyncScript(source, ...args);
  }
}

// A promise that fails with `message` when `promise` has not settled within `ms`.
function settledWithin(promise, ms, message) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// `seen`, when given, reads what the page showed instead, for the failure's message.
export async function eventually(check, { what = 'condition', seen } = {}) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    // A driver call that never answers must fail the wait, not hang the file until its timeout.
    const value = await settledWithin(Promise.resolve().then(check), Math.max(deadline - Date.now(), 0) + 5000,
      `timed out waiting for ${what} (a check did not answer)`);
    if (value) return value;
    if (Date.now() > deadline) {
      const shown = seen === undefined ? '' : `; the page showed: ${JSON.stringify(await Promise.resolve().then(seen).catch((error) => String(error)))}`;
      throw new Error(`timed out waiting for ${what}${shown}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// What `read` gives once two reads in a row are `same`: a move or a redraw has ended.
export async function steady(read, { same = (a, b) => JSON.stringify(a) === JSON.stringify(b), what = 'condition' } = {}) {
  let last;
  let reads = 0;
  return eventually(async () => {
    const seen = await read();
    const still = reads > 0 && same(last, seen);
    reads += 1;
    last = seen;
    return still ? seen : null;
  }, { what: `${what} to hold still` });
}

// X-level tools run in a test desktop: xdotool, xprop.
export function runX(desktop, program, args) {
  return new Promise((resolve, reject) => {
    execFile(program, args, { env: desktop.env, timeout: WAIT_MS }, (error, stdout, stderr) => {
      if (error) {
        error.stdout = stdout;
        error.stderr = stderr;
        reject(error);
        return;
      }
      resolve(stdout);
    });
  });
}

export const xdotool = (desktop, ...args) => runX(desktop, 'xdotool', args);

// The title the window manager and the task bar show for a window.
export const windowTitle = async (desktop, windowId) => (await xdotool(desktop, 'getwindowname', windowId)).trim();

// Waits until the window's title is `expected`; fails naming the title it kept.
export async function waitForTitle(desktop, windowId, expected) {
  let seen;
  try {
    await eventually(async () => (seen = await windowTitle(desktop, windowId)) === expected);
  } catch {
    assert.fail(`the window title stayed "${seen}", not "${expected}"`);
  }
}

// The visible windows whose title matches `pattern` (a regular expression), oldest first.
export async function findWindows(desktop, pattern) {
  try {
    const found = await xdotool(desktop, 'search', '--onlyvisible', '--name', pattern);
    return found.split('\n').filter(Boolean);
  } catch (error) {
    if (error.code === 1) return []; // none
    throw error;
  }
}

// The visible window titled exactly `title`, once it shows.
export async function windowTitled(desktop, title) {
  const [id] = await eventually(async () => {
    const ids = await findWindows(desktop, `^${title}$`);
    return ids.length ? ids : null;
  }, { what: `the window "${title}"` });
  return id;
}

// Presses keys in a window as the user would (XTest), after raising and focusing it.
export async function pressKeys(desktop, windowId, ...keys) {
  await xdotool(desktop, 'windowactivate', '--sync', windowId);
  await xdotool(desktop, 'key', '--clearmodifiers', ...keys);
}

// A small window manager for what needs one: focus, full screen, maximise, transient boxes.
export async function startWindowManager(desktop) {
  // On a loaded machine it has been seen to quit at its start: it is started again then.
  let manager;
  let stopped = false;
  let starts = 0;
  const start = () => {
    starts += 1;
    manager = spawn('openbox', ['--sm-disable'], { env: desktop.env, stdio: 'ignore' });
    manager.on('exit', () => {
      if (!stopped && starts < 3) start();
    });
  };
  start();
  await eventually(async () => {
    try {
      return (await runX(desktop, 'xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'])).includes('window id');
    } catch {
      return false;
    }
  }, { what: 'the window manager' });
  return {
    stop: () => {
      stopped = true;
      manager.kill();
    },
  };
}

// A compositing manager for the desktop, as most desktops run one.
export async function startCompositor(desktop) {
  const compositor = spawn('xcompmgr', [], { env: desktop.env, stdio: 'ignore' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  return { stop: () => compositor.kill() };
}

// Where a window's own area (inside the frame) lies on the screen: {x, y, width, height}.
export async function windowArea(desktop, windowId) {
  const info = await runX(desktop, 'xwininfo', ['-id', windowId]);
  const number = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y'), width: number('Width'), height: number('Height') };
}

// What the screen shows in `area` ({x, y, width, height}), as the user sees it: {width, height, pixels} (RGB).
export function screenPixels(desktop, { x, y, width, height }) {
  return new Promise((resolve, reject) => {
    execFile('/usr/bin/python3', [path.join(here, 'tools', 'screenshot.py'), '-', x, y, width, height].map(String),
      { env: desktop.env, encoding: 'buffer', maxBuffer: 1 << 27, timeout: WAIT_MS }, (error, stdout) => {
        if (error) {
          reject(error);
          return;
        }
        const head = stdout.subarray(0, 32).toString('latin1').match(/^P6 (\d+) (\d+) 255\n/);
        resolve({ width: Number(head[1]), height: Number(head[2]), pixels: stdout.subarray(head[0].length) });
      });
  });
}

// Saves a picture of the screen, for a person to look at.
export const saveScreenshot = (desktop, file) =>
  runX(desktop, '/usr/bin/python3', [path.join(here, 'tools', 'screenshot.py'), file]);

// The box around the pixels where two pictures of one size differ, or null when they are the same.
export function changedBox(before, after) {
  let box = null;
  for (let y = 0; y < before.height; y += 1) {
    for (let x = 0; x < before.width; x += 1) {
      const at = (y * before.width + x) * 3;
      if (before.pixels[at] === after.pixels[at] && before.pixels[at + 1] === after.pixels[at + 1]
        && before.pixels[at + 2] === after.pixels[at + 2]) continue;
      box ??= { left: x, top: y, right: x, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return box;
}

// Desktop services that the file chooser wakes on the test's session bus
// (the document portal mounts a folder in the test's home) outlive the bus:
// end the ones this desktop started, by their process ids, and let go of the mount.
export async function stopBusServices(desktop) {
  for (const name of ['org.freedesktop.portal.Documents', 'org.freedesktop.impl.portal.PermissionStore']) {
    let pid;
    try {
      const reply = await runX(desktop, 'dbus-send', ['--session', '--dest=org.freedesktop.DBus', '--print-reply',
        '/org/freedesktop/DBus', 'org.freedesktop.DBus.GetConnectionUnixProcessID', `string:${name}`]);
      pid = Number(reply.match(/uint32 (\d+)/)?.[1]);
    } catch {
      continue; // not running
    }
    if (pid > 0) {
      try {
        process.kill(pid);
      } catch {
        // already gone
      }
    }
  }
  const mount = path.join(desktop.home.home, '.cache', 'doc');
  await eventually(async () => {
    try {
      await runX(desktop, 'mountpoint', ['-q', mount]);
    } catch {
      return true; // not (or no longer) a mount point
    }
    await runX(desktop, 'fusermount', ['-u', '-z', mount]).catch(() => {});
    return false;
  }, { what: 'the document portal to let go of its folder' });
}
