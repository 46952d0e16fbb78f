// Where one process's own memory lies, read from /proc/<pid>/smaps: the
// anonymous memory of the C library's main heap, of its other
// arenas (the 64 MB reservations it gives each thread that allocates), of
// the script engine's compiled code (its executable mappings), of the other
// unnamed mappings (the script engine's heaps, the engine's large
// buffers, big blocks the C library maps on their own), of stacks and of
// libraries' written pages; and the proportional share (PSS) of memfd and
// /dev/shm buffers, which the drawing hands between processes. (A mapping's
// own lines have no Pss_Anon; its anonymous pages are the process's alone
// but for the few a fork left shared.)
import { execFile } from 'node:child_process';
import { readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

const ARENA_KB = 64 * 1024;

/** Parses smaps into its mappings, each with its name, permissions, size and fields in kB. */
function mappingsOf(text) {
  const mappings = [];
  for (const line of text.split('\n')) {
    const head = /^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (head) {
      mappings.push({ start: BigInt(`0x${head[1]}`), end: BigInt(`0x${head[2]}`), perms: head[3], name: head[4], fields: {} });
      continue;
    }
    const field = /^(\w+):\s+(\d+) kB/.exec(line);
    if (field && mappings.length > 0) mappings.at(-1).fields[field[1]] = Number(field[2]);
  }
  return mappings;
}

function kindOf(mapping, next) {
  const { name } = mapping;
  if (name === '[heap]') return 'main heap';
  if (name.startsWith('[stack') || name.startsWith('[anon:stack')) return 'stacks';
  if (name.startsWith('/memfd:') || name.startsWith('/dev/shm') || name.startsWith('/SYSV')) return 'shared buffers';
  if (name.startsWith('/dev/dri') || name.includes('nvidia') || name.startsWith('anon_inode:')) return 'GPU';
  if (name.startsWith('[anon:')) return `named ${name}`;
  if (name.startsWith('/')) return 'libraries and files';
  if (name !== '') return 'other';
  if (mapping.perms.includes('x')) return 'compiled code';
  // An arena: its written part followed by the rest of its 64 MB, inaccessible, together 64 MB and aligned.
  const size = Number(mapping.end - mapping.start) / 1024;
  const rest = next && next.name === '' && next.start === mapping.end && next.perms.startsWith('---') ? Number(next.end - next.start) / 1024 : 0;
  if (mapping.perms.startsWith('rw') && size + rest === ARENA_KB && mapping.start % BigInt(ARENA_KB * 1024) === 0n) return 'malloc arenas';
  return 'other unnamed';
}

/** The process's anonymous memory and its shared buffers' PSS by kind of mapping, in MB, largest first. */
export async function regionsOf(pid) {
  const text = await readFile(`/proc/${pid}/smaps`, 'utf8').catch(() => '');
  const mappings = mappingsOf(text);
  const kinds = new Map();
  mappings.forEach((mapping, index) => {
    const kind = kindOf(mapping, mappings[index + 1]);
    const entry = kinds.get(kind) ?? { anon: 0, shmem: 0, count: 0 };
    entry.anon += (mapping.fields.Anonymous ?? 0) / 1024;
    if (kind === 'shared buffers') entry.shmem += (mapping.fields.Pss ?? 0) / 1024;
    if ((mapping.fields.Rss ?? 0) > 0) entry.count += 1;
    kinds.set(kind, entry);
  });
  return [...kinds.entries()].filter(([, e]) => e.anon + e.shmem >= 0.5).sort((a, b) => b[1].anon + b[1].shmem - (a[1].anon + a[1].shmem));
}

/** One line of `regionsOf`'s answer. */
export const regionLine = (regions) =>
  regions.map(([kind, e]) => `${kind} ${(e.anon + e.shmem).toFixed(1)}${e.shmem >= 0.5 ? ' (shared)' : ''}`).join(', ');

/**
 * What the C library's allocator of process `pid` holds, in MB, asked of it
 * through the debugger (which stops the process for a moment, so only when
 * asked for): the memory its arenas took from the system, what of that is
 * free in them (whose pages a trim has mostly given back), and the large
 * blocks mapped on their own. Null where the debugger is not there.
 */
export async function mallocOf(pid) {
  const file = path.join(tmpdir(), `malloc-info-${pid}-${Date.now()}.xml`);
  const commands = [`set $f = (void*)fopen("${file}", "w")`, 'call (int)malloc_info(0, $f)', 'call (int)fclose($f)'];
  const ran = await new Promise((resolve) => execFile('gdb', ['-p', String(pid), '-batch', '-nx', ...commands.flatMap((c) => ['-ex', c])], { timeout: 60000 }, (error) => resolve(!error)));
  const xml = ran ? await readFile(file, 'utf8').catch(() => '') : '';
  await rm(file, { force: true });
  const tail = xml.slice(xml.lastIndexOf('</heap>'));
  const size = (pattern) => Number(new RegExp(pattern).exec(tail)?.[1] ?? NaN) / 1048576;
  if (!tail) return null;
  return {
    system: size('<system type="current" size="(\\d+)"'),
    free: size('<total type="fast" count="\\d+" size="(\\d+)"') + size('<total type="rest" count="\\d+" size="(\\d+)"'),
    mapped: size('<total type="mmap" count="\\d+" size="(\\d+)"'),
    arenas: (xml.match(/<heap nr=/g) ?? []).length,
  };
}
