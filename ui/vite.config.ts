import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { availableParallelism } from "node:os";
import { defineConfig } from "vitest/config";

// The built page is embedded in the host and served from memory, so every
// address in it is relative and nothing may be inlined into index.html: the
// host's content-security policy allows scripts and styles only from files.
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
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**"],
    // Each file runs in a context of its own inside a worker that stays: the
    // worker loads jsdom and the libraries once, not once a file, which is most
    // of the suite's processor time, and no file sees another's modules or
    // page. The set-up file hands such a context what Node has and jsdom lacks.
    pool: "vmThreads",
    restoreMocks: true,
    // One generous limit for a test and its set-up: a loaded machine slows
    // every test alike, and none is timed. The wait for the page is set with
    // the other test set-up (foundation/testing/setupTests.ts).
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // No more workers than the cores this run may use (taskset, a container's
    // limit): a busy machine is not made busier by the tests.
    maxWorkers: availableParallelism(),
  },
});
