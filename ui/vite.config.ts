import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { availableParallelism } from "node:os";
import { defineConfig } from "vitest/config";

// The built page is embedded in the host and served from memory, so every
// address in it is relative and nothing may be inlined into index.html: the
// host's content-security policy allows scripts and styles only from files.
// A file that replaces modules (vi.mock) or starts the whole program needs a
// module graph of its own; every other file shares its worker's modules and
// page with the files before it, which saves loading jsdom and the program
// again for each file. The set-up file resets what the program keeps between
// tests.
const needsOwnModules = (file: string) => /\bvi\.(do)?[mM]ock\(|\bstartApplication\(/.test(readFileSync(file, "utf8"));
function testFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = folder === "." ? entry.name : join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === "node_modules" ? [] : testFiles(path);
    return /\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}
const allTestFiles = testFiles(".");
const filesWithOwnModules = allTestFiles.filter(needsOwnModules);
const filesSharingModules = allTestFiles.filter((file) => !filesWithOwnModules.includes(file));

export default defineConfig({
  base: "./",
  plugins: [react(), tailwindcss()],
  build: {
    outDir: "../build",
    emptyOutDir: true,
    // No script preloads: the host keeps no memory cache (one local page), so a
    // preloaded chunk was fetched a second time when imported. A chunk's style
    // sheets still load with it.
    modulePreload: { polyfill: false, resolveDependencies: () => [] },
  },
  test: {
    environment: "jsdom",
    setupFiles: ["./foundation/testing/setupTests.ts"],
    restoreMocks: true,
    // One generous limit for a test and its set-up: a loaded machine slows
    // every test alike, and none is timed. The wait for the page is set with
    // the other test set-up (foundation/testing/setupTests.ts).
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // No more workers than the cores this run may use (taskset, a container's
    // limit): a busy machine is not made busier by the tests.
    maxWorkers: availableParallelism(),
    projects: [
      { extends: true, test: { name: "own modules", include: filesWithOwnModules, isolate: true } },
      { extends: true, test: { name: "shared modules", include: filesSharingModules, isolate: false } },
    ],
  },
});
