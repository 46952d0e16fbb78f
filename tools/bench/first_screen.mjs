// The application's first screen as one plain HTML file without any script:
// the page's markup as first shown, its style sheets inline and their fonts
// and pictures as data URLs. The bare window of the start-up benchmark shows
// it as the engine's floor for this page. Taken from the test build (it needs
// the driver), shown past the tour and the start prompt as the benchmark
// starts it.
//   node tools/bench/first_screen.mjs [out.html]
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startPastStartScreens } from '../../tests/e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const FIRST_SCREEN_FILE = path.join(root, 'out/bench/first-screen.html');

// In the page: the markup without scripts, every rule of its sheets, and each url() in them as a data URL.
const CAPTURE = `const done = arguments[0];
  const asDataUrl = async (url) => {
    const blob = await (await fetch(url)).blob();
    return new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    });
  };
  (async () => {
    let css = '';
    for (const sheet of document.styleSheets) {
      let text = [...sheet.cssRules].map((rule) => rule.cssText).join('\\n');
      const base = sheet.href ?? document.baseURI;
      const urls = [...new Set([...text.matchAll(/url\\("?([^")]+)"?\\)/g)].map((found) => found[1]).filter((url) => !url.startsWith('data:')))];
      for (const url of urls) {
        const inline = await asDataUrl(new URL(url, base).href).catch(() => null);
        if (inline !== null) text = text.split(url).join(inline);
      }
      css += text + '\\n';
    }
    const page = document.documentElement.cloneNode(true);
    for (const node of page.querySelectorAll('script, link[rel="stylesheet"], link[rel="modulepreload"], style')) node.remove();
    for (const image of page.querySelectorAll('img[src]')) {
      const inline = await asDataUrl(image.src).catch(() => null);
      if (inline !== null) image.setAttribute('src', inline);
    }
    // The face the host may set in a user sheet, which the page's sheets do not list.
    const face = getComputedStyle(document.documentElement).getPropertyValue('--qz-font-ui').trim();
    if (face !== '') css += ':root { --qz-font-ui: ' + face + ' !important; }\\n';
    const style = document.createElement('style');
    style.textContent = css;
    page.querySelector('head').append(style);
    done('<!doctype html>' + page.outerHTML);
  })();`;

export async function captureFirstScreen(file = FIRST_SCREEN_FILE) {
  const { desktop, app } = await startPastStartScreens();
  try {
    await app.page.invoke('test_place_window', { x: 0, y: 0, width: 1400, height: 900 });
    // The first screen once its start has settled.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const html = await app.page.asyncScript(CAPTURE);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, html);
    return file;
  } finally {
    await app.quit();
    await desktop.stop();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const file = await captureFirstScreen(process.argv[2] ?? FIRST_SCREEN_FILE);
  console.log(`first screen written to ${file}`);
}
