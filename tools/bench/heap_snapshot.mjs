// What the page's script heap holds while a class is graded: the test build
// started with WebKit's inspector server (not through WebDriver, which takes
// the inspector for itself), a class on a rubric of 20 criteria opened from
// File > Open, each student given a level on every criterion and a comment
// (put in through the editor, or with "typed" typed as X key events) and
// Finalize & Next. At the start,
// after each step and after File > New it first reads the engine's own split
// of the web process's memory by its categories (the script heap as it
// stands, uncollected), then collects garbage twice and takes a heap snapshot;
// prints the snapshot's live bytes beside the PSS of the process tree, and
// the object kinds that grew most since the start. HEAP_SAVE=<folder> keeps
// each snapshot there, to follow what holds an object kind (build the
// interface with `npx vite build --minify false` first to see its names).
//   node tools/bench/heap_snapshot.mjs [students] [steps, comma-separated] [typed]
import { spawn } from 'node:child_process';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { appBinary, skipStartScreens, startDesktop, xdotool } from '../../tests/e2e/harness.mjs';
import { GRADE_EVERY_CRITERION, makeSession, studentName } from './benchSession.mjs';
import { descendantsOf, memoryOf } from './processMemory.mjs';

const WebSocket = createRequire(new URL('../../tests/e2e/package.json', import.meta.url))('ws');

const STUDENTS = Number(process.argv[2] ?? 40);
const STEPS = (process.argv[3] ?? '10,20,40').split(',').map(Number);
const TYPED = process.argv[4] === 'typed';
const CRITERIA = 20;
const PORT = 9300 + (process.pid % 600);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Live bytes and object count by class in an inspector heap snapshot.
function heapByClass(text) {
  const snapshot = JSON.parse(text);
  const width = snapshot.type === 'Inspector' ? 4 : 7; // id, size, class, flags (+ label, addresses when debugging)
  const bytes = new Map();
  let total = 0;
  for (let at = 0; at < snapshot.nodes.length; at += width) {
    const size = snapshot.nodes[at + 1];
    const name = snapshot.nodeClassNames[snapshot.nodes[at + 2]];
    bytes.set(name, (bytes.get(name) ?? 0) + size);
    total += size;
  }
  return { total, bytes };
}

// The page's inspector: commands go to the page target through the target domain.
async function connectInspector() {
  const socket = new WebSocket(`ws://127.0.0.1:${PORT}/socket/1/1/WebPage`);
  await new Promise((resolve, reject) => {
    socket.on('open', resolve);
    socket.on('error', reject);
  });
  const waiting = new Map();
  let nextId = 1;
  let target = null;
  // The engine's latest memory reading, in MB by its own category names.
  let categories = {};
  await new Promise((resolve) => {
    socket.on('message', (data) => {
      const message = JSON.parse(data.toString());
      if (message.method === 'Target.targetCreated' && message.params.targetInfo.type === 'page') {
        target = message.params.targetInfo.targetId;
        resolve();
      } else if (message.method === 'Target.dispatchMessageFromTarget') {
        const inner = JSON.parse(message.params.message);
        if (inner.method === 'Memory.trackingUpdate') {
          categories = Object.fromEntries(inner.params.event.categories.map(({ type, size }) => [type, size / 1048576]));
        }
        waiting.get(inner.id)?.(inner);
        waiting.delete(inner.id);
      }
    });
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, (answer) => (answer.error ? reject(new Error(`${method}: ${answer.error.message}`)) : resolve(answer.result)));
    socket.send(JSON.stringify({ id, method: 'Target.sendMessageToTarget', params: { targetId: target, message: JSON.stringify({ id, method, params }) } }));
  });
  // The value of a script expression, a promise's once it settles.
  const evaluate = async (expression) => {
    let answer = await send('Runtime.evaluate', { expression, returnByValue: false });
    if (answer.wasThrown) throw new Error(`${expression.slice(0, 80)}: ${answer.result.description}`);
    const { result } = answer;
    if (result.className === 'Promise') {
      answer = await send('Runtime.awaitPromise', { promiseObjectId: result.objectId, returnByValue: true });
      if (answer.wasThrown) throw new Error(`${expression.slice(0, 80)}: ${answer.result.description}`);
      return answer.result.value;
    }
    if (result.objectId === undefined) return result.value;
    answer = await send('Runtime.callFunctionOn', { objectId: result.objectId, functionDeclaration: 'function () { return this; }', returnByValue: true });
    await send('Runtime.releaseObject', { objectId: result.objectId });
    return answer.result.value;
  };
  return { send, evaluate, categories: () => categories, close: () => socket.close() };
}

async function main() {
  const desktop = await startDesktop();
  await skipStartScreens(desktop);
  const app = spawn(appBinary, ['--scripted-dialogs'], {
    env: { ...desktop.env, WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${PORT}` },
    stdio: 'ignore',
  });
  try {
    await sleep(5000);
    const { send, evaluate, categories, close } = await connectInspector();
    const until = async (expression, what) => {
      for (let tries = 0; tries < 600; tries += 1) {
        if (await evaluate(expression)) return;
        await sleep(100);
      }
      throw new Error(`timed out waiting for ${what}`);
    };
    const invoke = (command, args = {}) => evaluate(`window.__SCOREHARBOUR__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})`);
    const answerBoxes = async (open = null) => {
      for (const [index, entry] of (await invoke('test_dialog_log')).entries()) {
        if ('answer' in entry || entry.waits === false) continue;
        const answer = entry.type === 'open' ? open : entry.type === 'confirm' ? true
          : entry.type === 'choose' ? Math.max(0, entry.buttons.findIndex((label) => /don.?t|discard|without/i.test(label))) : null;
        await invoke('test_dialog_answer', { index, answer });
      }
    };
    let start = null;
    const report = async (label) => {
      const engine = categories();
      const split = Object.entries(engine).map(([type, size]) => `${type} ${size.toFixed(1)}`).join(', ');
      console.log(`${label.padEnd(22)} engine's reading before collecting, MB: ${split}`);
      await send('Heap.gc');
      await sleep(1000);
      await send('Heap.gc');
      await sleep(2000);
      const { pss } = await memoryOf([app.pid, ...(await descendantsOf([app.pid]))]);
      const data = (await send('Heap.snapshot')).snapshotData;
      if (process.env.HEAP_SAVE) await writeFile(path.join(process.env.HEAP_SAVE, `${label.replace(/[^a-z0-9]+/gi, '_')}.json`), data);
      const heap = heapByClass(data);
      start ??= heap;
      console.log(`${label.padEnd(22)} PSS ${pss.toFixed(0).padStart(4)} MB; script heap ${(heap.total / 1e6).toFixed(1)} MB live (${((heap.total - start.total) / 1e6).toFixed(1)} MB more than at the start)`);
      const grown = [...heap.bytes].map(([name, bytes]) => [name, bytes - (start.bytes.get(name) ?? 0)]).sort((a, b) => b[1] - a[1]).slice(0, 4);
      if (heap !== start) console.log(`${''.padEnd(22)} grew most: ${grown.map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(0)} KB`).join(', ')}`);
    };

    await send('Heap.enable');
    await send('Memory.enable');
    await send('Memory.startTracking');
    const folder = await mkdtemp(path.join(desktop.home.documents, 'heap-'));
    const file = path.join(folder, 'class.json');
    await writeFile(file, JSON.stringify(makeSession({ students: STUDENTS, criteria: CRITERIA })));
    await invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 }).catch(() => null);
    await invoke('test_menu_activate', { id: 'file.open' });
    for (let tries = 0; tries < 600; tries += 1) {
      await answerBoxes(file);
      if (await evaluate(`document.querySelector(".qz-grading-name")?.textContent === ${JSON.stringify(studentName(0))}`)) break;
      await sleep(100);
    }
    await answerBoxes();
    await report('session opened');

    const gradeEveryCriterion = GRADE_EVERY_CRITERION.replace('const [choice, done] = arguments;', '');
    const firstComment = 'section[data-criterion="c1"] .qz-comment-content';
    for (let index = 0; index < STUDENTS; index += 1) {
      await until(`document.querySelector(".qz-grading-name")?.textContent === ${JSON.stringify(studentName(index))}`, studentName(index));
      await evaluate(`new Promise((done) => { const choice = ${index % 4}; ${gradeEveryCriterion} })`);
      // The box becomes an editor once focused.
      await evaluate(`document.querySelector('${firstComment}').scrollIntoView({ block: "center" }); document.querySelector('${firstComment}').focus()`);
      await until(`document.querySelector('section[data-criterion="c1"] .ProseMirror') !== null`, 'the comment editor');
      const comment = `${studentName(index)} argues clearly; cite two more sources.`;
      if (TYPED) {
        await xdotool(desktop, 'type', '--delay', '8', comment);
        await until(`document.querySelector('section[data-criterion="c1"] .ProseMirror').textContent.includes('sources.')`, 'the typed comment');
      } else {
        await evaluate(`document.querySelector('section[data-criterion="c1"] .ProseMirror').editor.commands.insertContent(${JSON.stringify(comment)})`);
      }
      if (index < STUDENTS - 1) {
        await evaluate('window.scrollTo(0, 0); document.querySelector(".qz-grading-actions .qz-btn-primary").click()');
        await sleep(300);
        await answerBoxes();
      }
      if (STEPS.includes(index + 1)) await report(`${index + 1} students`);
    }
    // File > New loads the page again: what is asked of the old page meanwhile can go with it.
    await evaluate('window.__pageBeforeReload = true');
    await invoke('test_menu_activate', { id: 'file.new' }).catch(() => null);
    for (let tries = 0; tries < 100; tries += 1) {
      await answerBoxes().catch(() => null);
      if (await evaluate('window.__pageBeforeReload === undefined && document.getElementById("root")?.childElementCount > 0').catch(() => false)) break;
      await sleep(100);
    }
    await report('File > New');
    close();
  } finally {
    app.kill();
    await desktop.stop();
  }
}

await main();
