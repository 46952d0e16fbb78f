// The memory of the application's processes, read from /proc: PSS, the
// proportional share of anonymous memory (Pss_Anon: what the program itself
// holds, not moved by other WebKit programs sharing its libraries) and
// anonymous memory in MB, with the web, network and host processes' shares.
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

/** PSS, Pss_Anon, anonymous memory and the web, network and host processes' shares of `pids` together, in MB. */
export async function memoryOf(pids) {
  const total = { pss: 0, pssAnon: 0, anon: 0, web: 0, webAnon: 0, hostAnon: 0, networkAnon: 0 };
  for (const pid of pids) {
    const rollup = await procFile(pid, 'smaps_rollup');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0) / 1024;
    total.pss += field('Pss');
    total.pssAnon += field('Pss_Anon');
    total.anon += field('Anonymous');
    const command = await commandOf(pid);
    if (command.startsWith('WebKitWebProces')) {
      total.web += field('Pss');
      total.webAnon += field('Pss_Anon');
    } else if (command.startsWith('WebKitNetworkPr')) {
      total.networkAnon += field('Pss_Anon');
    } else if (command === 'scoreharbour') {
      total.hostAnon += field('Pss_Anon');
    }
  }
  return total;
}
