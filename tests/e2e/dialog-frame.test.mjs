// A modal dialog in the real window keeps the keyboard: the Grading Tool's
// larger comment editor is Tabbed through both ways without the focus ever
// reaching the page behind it, Enter there finalises nobody, and Escape
// closes it as its Cancel does, with the focus back on the button that
// opened it.
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Key } from 'selenium-webdriver';
import { eventually, startPastStartScreens } from './harness.mjs';

const STUDENTS = [
  { id: 'd1', name: 'Iris Moll', email: 'iris@college.example' },
  { id: 'd2', name: 'Jon Vale', email: 'jon@college.example' },
].map((student) => ({ component: 'LEC', program: 'BA', level: '1', campus: 'North', status: 'Active', ...student }));
const CLASS_LIST = {
  students: STUDENTS,
  gradingProgress: STUDENTS.map(() => ({ status: 'pending', gradeType: null, lastModified: null })),
  courseMetadata: { courseCode: 'HIS210', courseName: 'Local History', programType: 'Degree', instructor: 'T. Rune', term: 'Fall' },
};
const LEVELS = [
  { level: 'dev', name: 'Developing', multiplier: 0.7, color: '#f59e0b' },
  { level: 'exc', name: 'Excellent', multiplier: 1, color: '#10b981' },
];
const RUBRIC = {
  assignmentInfo: { title: 'Source report', description: 'A report on one archive source.', totalPoints: 10, passingThreshold: 60, weight: 10 },
  rubricLevels: LEVELS,
  criteria: [
    {
      id: 'reading',
      name: 'Reading',
      description: 'How the source is read.',
      maxPoints: 10,
      levels: Object.fromEntries(LEVELS.map((level) => [level.level, { description: `<p>${level.name} reading.</p>` }])),
    },
  ],
};
const SESSION = {
  rubric: null,
  classList: CLASS_LIST,
  gradingSession: { active: true, classListData: CLASS_LIST, currentStudentIndex: 0, currentStudent: STUDENTS[0], startedAt: '2026-09-01T09:00:00.000Z' },
  currentStudent: STUDENTS[0],
  activeTab: 'grading-tool',
};

describe('a modal dialog in the window', () => {
  let desktop;
  let app;

  before(async () => {
    ({ desktop, app } = await startPastStartScreens());
  });

  after(async () => {
    await app?.quit();
    await desktop?.stop();
  });

  // Where the focus is: inside the larger editor or not, and a short name of the element.
  const focusNow = () => app.page.script(`const at = document.activeElement;
    return { inside: at?.closest('.qz-expanded-editor') !== null && at !== null,
             name: at === null ? '' : (at.getAttribute('aria-label') || at.textContent || at.tagName).trim().slice(0, 40) };`);
  const pressOnFocused = async (...keys) => (await app.driver.switchTo().activeElement()).sendKeys(...keys);
  const studentName = () => app.page.text('.qz-grading-name');

  test('the larger comment editor keeps Tab and Shift+Tab inside, Enter reaches nothing behind it, Escape closes it as Cancel', async () => {
    const folder = await mkdtemp(path.join(desktop.home.documents, 'dialog-'));
    const file = path.join(folder, 'his210-session.json');
    await writeFile(file, JSON.stringify(SESSION));
    await app.page.chooseMenuItem('file.open');
    await app.page.answerNextBox('open', file);
    await eventually(async () => (await app.page.text('#qz-no-rubric-title')) === 'No Rubric Loaded', { what: 'the page without a rubric' });
    await app.page.chooseFile('grading-rubric-input', 'source-report.json', JSON.stringify(RUBRIC), () => app.page.clickText('button', 'Load Existing Rubric'));
    assert.equal((await app.page.answerNextBox('message', null)).message, 'Rubric "Source report" loaded successfully!');
    await eventually(async () => (await studentName()) === 'Iris Moll', { what: 'the first student' });

    // Graded first, as a user does; the editor is opened from the keyboard, so the button has the focus to get back.
    await app.page.clickText('button', 'Excellent10points', '//section[@data-criterion="reading"]');
    const expand = await app.page.find('section[data-criterion="reading"] .qz-comment-expand');
    await app.page.script('arguments[0].scrollIntoView({ block: "center" }); arguments[0].focus();', expand);
    await pressOnFocused(Key.ENTER);
    await app.page.find('.qz-expanded-editor .ProseMirror');
    await eventually(async () => (await focusNow()).inside, { what: 'the focus in the larger editor' });
    // The page behind cannot take the focus while the editor is open.
    assert.equal(await app.page.script(`const finalize = [...document.querySelectorAll('button')].find((button) => button.textContent.trim() === 'Finalize & Next');
      finalize.focus();
      return finalize.closest('[inert]') !== null && document.activeElement !== finalize;`), true);

    // Round the dialog more than once each way: every stop is inside it, and it comes round again.
    const seen = [];
    for (const backwards of [false, true]) {
      for (let press = 0; press < 14; press++) {
        await pressOnFocused(backwards ? Key.chord(Key.SHIFT, Key.TAB) : Key.TAB);
        const at = await focusNow();
        assert.equal(at.inside, true, `after ${press + 1} ${backwards ? 'Shift+Tab' : 'Tab'} the focus is on ${at.name}, outside the editor`);
        seen.push(at.name);
      }
    }
    assert.ok(seen.includes('Save & Close') && seen.includes('Cancel'), `the dialog's buttons are among the stops: ${seen.join(', ')}`);

    // Tab past the last button, where the page's "Finalize & Next" came next, then Enter: nobody is finalised and the editor stays.
    for (let press = 0; press < 20 && (await focusNow()).name !== 'Cancel'; press++) await pressOnFocused(Key.TAB);
    assert.equal((await focusNow()).name, 'Cancel');
    await pressOnFocused(Key.TAB);
    assert.equal((await focusNow()).inside, true);
    await pressOnFocused(Key.ENTER);
    const box = await app.page.find('.qz-expanded-editor .ProseMirror');
    await box.sendKeys('Not for Iris');
    await eventually(async () => (await app.page.text('.qz-expanded-editor .ProseMirror'))?.includes('Not for Iris'), { what: 'the text in the larger editor' });
    assert.equal(await studentName(), 'Iris Moll');

    // Escape is Cancel: the editor closes, nothing typed in it is kept, and the focus is back on its button.
    await pressOnFocused(Key.ESCAPE);
    await eventually(async () => (await app.page.text('.qz-expanded-editor')) === null, { what: 'the editor closed' });
    assert.equal(await app.page.script(`return document.activeElement?.classList.contains('qz-comment-expand') === true
      && document.activeElement.closest('section[data-criterion="reading"]') !== null`), true);
    assert.equal((await app.page.text('section[data-criterion="reading"]'))?.includes('Not for Iris'), false);
    assert.equal(await app.page.script('return document.querySelector("[inert]") === null'), true);
    assert.equal(await studentName(), 'Iris Moll');
  });
});
