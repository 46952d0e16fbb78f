// The Grading Tool's student header in the real window, at the smallest window and at the usual one: it stays
// at the top while the page scrolls, takes little room, and leaves the side column and a field reached with Tab
// in view below it, at both sizes. SCOREHARBOUR_SHOTS=<folder> keeps a picture of each size for a person to look at.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { eventually, saveScreenshot } from './harness.mjs';
import { startGrading } from './grading-session.mjs';

const SHOTS = process.env.SCOREHARBOUR_SHOTS;

describe('the Grading Tool header', () => {
  let desktop;
  let grader;
  let stop;

  before(async () => {
    ({ desktop, grader, stop } = await startGrading());
  });

  after(async () => {
    await stop?.();
  });

  // Where the header, the page bar and the side column are, and how far the page has scrolled.
  const layout = () =>
    grader.page.script(`
      const box = (css) => document.querySelector(css).getBoundingClientRect();
      const header = box('.qz-grading-header');
      const side = box('.qz-grading-side');
      const focused = document.activeElement?.getBoundingClientRect() ?? null;
      return {
        width: innerWidth, height: innerHeight, scrolled: scrollY,
        bar: box('.qz-pagebar').bottom,
        header: { top: header.top, bottom: header.bottom, height: header.height },
        side: { top: side.top, position: getComputedStyle(document.querySelector('.qz-grading-side')).position },
        focused: focused && { top: focused.top, bottom: focused.bottom },
      };`);

  for (const [width, height, tallest] of [[1024, 700, 120], [1400, 900, 100]]) {
    test(`stays at the top while the page scrolls, at ${width} × ${height}`, async () => {
      await grader.page.invoke('test_place_window', { x: 0, y: 0, width, height });
      // The window first, then its page: the page can still be laid out at the old width for a moment.
      await eventually(async () => (await grader.page.script('return outerWidth')) === width && (await layout()).width === width, { what: `the window and its page at ${width} px` });
      await grader.page.script('window.scrollTo(0, 0)');
      const top = await layout();
      await grader.page.script('window.scrollTo(0, document.documentElement.scrollHeight)');
      const scrolled = await eventually(async () => {
        const seen = await layout();
        return seen.scrolled > 0 ? seen : null;
      }, { what: 'the page to scroll' });
      assert.ok(Math.abs(scrolled.header.top - scrolled.bar) <= 1, `the header below the page bar after scrolling: ${JSON.stringify(scrolled)}`);
      assert.ok(scrolled.header.height <= tallest, `a header of ${scrolled.header.height} px`);
      assert.equal(scrolled.header.height, top.header.height);
      // The side column stays in view too, below the header, not under it.
      assert.equal(scrolled.side.position, 'sticky');
      assert.ok(scrolled.side.top >= scrolled.header.bottom, JSON.stringify(scrolled));
      assert.ok(scrolled.side.top < scrolled.height, `the side column in view: ${JSON.stringify(scrolled)}`);
      if (SHOTS !== undefined) await saveScreenshot(desktop, path.join(SHOTS, `grading-header-${width}x${height}.png`));

      // A field reached with Tab from above comes to rest below the header.
      await grader.page.script('window.scrollTo(0, document.documentElement.scrollHeight)');
      await grader.page.script(`
        const fields = [...document.querySelectorAll('.qz-grading-main :is(textarea, input[type=text], input[type=number], input:not([type]), [contenteditable=true])')];
        fields.find((field) => field.getBoundingClientRect().width > 40 && !field.disabled)?.focus();`);
      const focused = await eventually(async () => {
        const seen = await layout();
        return seen.focused === null ? null : seen;
      }, { what: 'a focused field' });
      assert.ok(focused.focused.top >= focused.header.bottom - 1, `the focused field under the header: ${JSON.stringify(focused)}`);
    });
  }
});
