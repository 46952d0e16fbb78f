// The memory of the application's processes, read from /proc: PSS and
// anonymous memory in MB, with the web process's share.
import { readFile, readdir } from 'node:fs/promises';

const procFile = (pid, name) => readFile(`/proc/${pid}/${name}`, 'utf8').catch(() => '');

/** The command name of process `pid`. */
export const commandOf = async (pid) => (await procFile(pid, 'comm')).trim();

/** Every process under `roots`, the roots left out. */
export async function descendantsOf(roots) {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await procFile(entry, 'stat');
    parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
  }
  const found = [];
  const todo = [...roots];
  while (todo.length > 0) {
    const pid = todo.pop();
    for (const [child, parent] of parents) if (parent === pid) {
      found.push(child);
      todo.push(child);
    }
  }
  return found;
}

/** PSS, anonymous memory and the web process's PSS of `pids` together, in MB. */
export async function memoryOf(pids) {
  const total = { pss: 0, anon: 0, web: 0 };
  for (const pid of pids) {
    const rollup = await procFile(pid, 'smaps_rollup');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0) / 1024;
    total.pss += field('Pss');
    total.anon += field('Anonymous');
    if ((await commandOf(pid)).startsWith('WebKitWebProces')) total.web += field('Pss');
  }
  return total;
}
