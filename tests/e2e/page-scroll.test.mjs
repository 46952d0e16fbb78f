// The window shows the page it is on. A change of page from a scrolled page, by the sidebar or by
// opening a document, and a page that gets shorter under the scroll, leave the scroll within the page
// shown, the sidebar in view and a person's click on it landing; coming back to the Grading Tool
// gives its scroll back; File > New lands on Home whatever "Open ScoreHarbour on Home" says. SCOREHARBOUR_SHOTS=<folder> keeps a picture
// of each size for a person to look at.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Key } from 'selenium-webdriver';
import { eventually, saveScreenshot, windowArea, xdotool } from './harness.mjs';
import { DOCUMENT_NAME, readSetting, startGrading, titleOf } from './grading-session.mjs';

const SHOTS = process.env.SCOREHARBOUR_SHOTS;

describe('the page shown after a change of page', () => {
  let desktop;
  let grader;
  let stop;

  before(async () => {
    ({ desktop, grader, stop } = await startGrading());
  });

  after(async () => {
    await stop?.();
  });

  // How far the document is scrolled and how far it can be, whether the page shown (or its element
  // `css`) and the status bar are in view, and whether the sidebar's last page entry is what the pointer
  // hits at its middle.
  const view = (css) =>
    grader.page.script(`
      const root = document.scrollingElement;
      const inView = (element) => {
        const box = element?.getBoundingClientRect();
        return box !== undefined && box.height > 0 && box.top < innerHeight && box.bottom > 0;
      };
      const shown = arguments[0] === null
        ? [...document.querySelector('main.qz-content').children].find((page) => !page.hidden)
        : document.querySelector(arguments[0]);
      const last = [...document.querySelectorAll('.qz-sidebar .qz-nav-item[data-tour]')].at(-1);
      const box = last.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return {
        top: root.scrollTop, end: root.scrollHeight - root.clientHeight,
        page: inView(shown), statusBar: inView(document.querySelector('.qz-statusbar')),
        last: last.dataset.tour, lastHit: last.contains(hit),
      };`, css);

  // A person's click at the middle of `css`: the pointer moved there on the screen and pressed.
  // The web view fills the window below its menu bar.
  async function clickAsPerson(css) {
    const area = await windowArea(desktop, grader.windowId);
    const spot = await grader.page.script(`
      const box = document.querySelector(arguments[0]).getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2, width: innerWidth, height: innerHeight };`, css);
    const x = area.x + area.width - spot.width + spot.x;
    const y = area.y + area.height - spot.height + spot.y;
    await xdotool(desktop, 'mousemove', String(Math.round(x)), String(Math.round(y)));
    await xdotool(desktop, 'click', '1');
  }

  async function placeWindow(width, height) {
    await grader.page.invoke('test_place_window', { x: 0, y: 0, width, height });
    await eventually(async () => (await grader.page.script('return [outerWidth, innerWidth]')).every((seen) => seen === width), { what: `the window and its page at ${width} px` });
  }

  async function showBySidebar(id) {
    await clickAsPerson(`.qz-nav-item[data-tour="${id}"]`);
    await eventually(async () => (await grader.activePage()) === id, { what: `the page ${id} after a click on its entry` });
  }

  // Lines typed at the end of Overall feedback, one at least, until the Grading Tool is scrolled a
  // window's height down.
  async function scrollDownByTyping() {
    await grader.showGradingTool();
    await grader.page.click('.qz-overall [aria-label="Overall feedback"]');
    const box = await grader.page.find('.qz-overall .ProseMirror');
    await box.sendKeys(Key.chord(Key.CONTROL, Key.END));
    const height = await grader.page.script('return innerHeight');
    let line = 0;
    do {
      assert.ok(line < 200, 'the page scrolls as lines are typed');
      // Short lines: each key is a round trip to the window, and only the lines' count moves the page.
      await box.sendKeys(`Line ${line}`, Key.ENTER);
      line += 1;
    } while ((await grader.page.script('return scrollY')) < height);
    return grader.page.script('return scrollY');
  }

  // The page and the sidebar as they should be, once the page is drawn: a window scrolled past the
  // page's end stays so.
  async function pageShown(why, css = null) {
    let seen;
    try {
      return await eventually(async () => {
        seen = await view(css);
        return seen.top <= Math.max(seen.end, 0) && seen.page && seen.statusBar && seen.lastHit ? seen : null;
      });
    } catch {
      assert.fail(`${why}: scrolled within the page, with the page, the status bar and the sidebar's last entry in view: ${JSON.stringify(seen)}`);
    }
  }

  for (const [width, height] of [[1400, 900], [1024, 700]]) {
    test(`the Grade Book after the Grading Tool scrolled down by typing, at ${width} × ${height}`, async () => {
      await placeWindow(width, height);
      const scrolled = await scrollDownByTyping();

      await showBySidebar('gradebook');
      const seen = await pageShown('the Grade Book', 'tr[data-student-id="s1"]');
      assert.ok(scrolled > seen.end, `the Grading Tool (${scrolled} px) was scrolled past the Grade Book's end (${seen.end} px)`);
      if (SHOTS !== undefined) await saveScreenshot(desktop, path.join(SHOTS, `page-scroll-gradebook-${width}x${height}.png`));

      await showBySidebar('grading-tool');
      await eventually(async () => Math.abs((await grader.page.script('return scrollY')) - scrolled) <= 1, { what: `the Grading Tool back at ${scrolled} px` });

      await showBySidebar(seen.last);
      await pageShown('the page of the last entry');
    });
  }

  test('the Grading Tool scrolled to its end keeps the scroll within it when a section above the end is turned off', async () => {
    // Wide enough for the section to be in view at the page's end.
    await placeWindow(1400, 900);
    await scrollDownByTyping();
    await grader.page.script('window.scrollTo(0, document.scrollingElement.scrollHeight)');
    const before = await view(null);
    const include = '.qz-overall input[aria-label="Include Areas for improvement"]';
    const included = () => grader.page.script('return document.querySelector(arguments[0]).checked', include);
    const box = await grader.page.script('const box = document.querySelector(arguments[0]).getBoundingClientRect(); return [box.top, box.bottom, innerHeight]', include);
    assert.ok(box[0] > 0 && box[1] < box[2], `the switch in view: ${box}`);
    await clickAsPerson(include);
    await eventually(async () => !(await included()), { what: 'Areas for improvement turned off' });
    const seen = await pageShown('the Grading Tool with a section turned off');
    assert.ok(before.top > seen.end, `the page was scrolled (${before.top} px) past its new end (${seen.end} px)`);
    await clickAsPerson(include);
    await eventually(included, { what: 'Areas for improvement turned on again' });
  });

  test('a document opened from the scrolled Grading Tool shows at its top', async () => {
    await grader.showPage('home');
    await grader.save({ expectChooser: true });
    await grader.titleBecomes(titleOf(DOCUMENT_NAME, false), 'after the save');
    await scrollDownByTyping();
    await grader.page.chooseMenuItem('file.open');
    const { index, request } = await grader.page.nextBox('choose');
    assert.match(request.message, /before opening another file/);
    await grader.page.answerBox(index, 1);
    await grader.page.answerNextBox('open', grader.files.document);
    await eventually(async () => (await grader.activePage()) === 'home', { what: 'Home, the page the document was saved on' });
    const seen = await pageShown('Home of the opened document', '[data-page="home"]');
    assert.equal(seen.top, 0);
    await showBySidebar(seen.last);
  });

  test('File > New from the Grade Book lands on Home with "Open ScoreHarbour on Home" off', async () => {
    await grader.showPage('home');
    await grader.page.script('document.querySelector(".qz-home-startup input").scrollIntoView({ block: "center" })');
    await clickAsPerson('.qz-home-startup input');
    await eventually(async () => (await readSetting(grader.files.settings, 'scoreharbour.startOnHome')) === false, { what: 'the setting written as off' });
    await grader.showPage('gradebook');
    // "Don't Save" when it asks about the opened document.
    await grader.page.chooseReloadingMenuItem('file.new', () => eventually(async () => {
      if (await grader.page.isNewPage()) return true;
      const log = await grader.page.call('test_dialog_log').catch(() => []);
      const asked = log.findIndex((entry) => entry.type === 'choose' && !('answer' in entry));
      if (asked < 0) return false;
      await grader.page.answerBox(asked, 1);
      return true;
    }, { what: 'the question about the changes or the new page' }));
    await eventually(async () => (await grader.activePage()) === 'home', {
      what: 'Home after File > New',
      seen: () => grader.activePage(),
    });
    assert.equal(await grader.page.text('.qz-home-session-name'), 'Untitled session');
    await pageShown('Home of the new session', '[data-page="home"]');
  });
});
