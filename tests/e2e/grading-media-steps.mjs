// A grader's steps with feedback media in the real window: a session of one
// class opened with its rubric, a picture chosen for a criterion, and files
// dropped on the feedback files panel as a file manager drops them.
import { mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { eventually } from './harness.mjs';

/** A session grading the class's first student on the Grading Tool, without a rubric yet. */
export function gradingSession(classList) {
  const [student] = classList.students;
  return {
    rubric: null,
    classList,
    gradingSession: { active: true, classListData: classList, currentStudentIndex: 0, currentStudent: student, startedAt: '2026-09-01T09:00:00.000Z' },
    currentStudent: student,
    activeTab: 'grading-tool',
  };
}

/** Opens `session` from a file in the documents folder, loads `rubric` for grading, and waits for its student; answers the folder. */
export async function openForGrading(app, desktop, session, rubric, { name = 'media' } = {}) {
  const folder = await mkdtemp(path.join(desktop.home.documents, `${name}-`));
  const sessionFile = path.join(folder, `${name}-session.json`);
  await writeFile(sessionFile, JSON.stringify(session));
  await app.page.chooseMenuItem('file.open');
  await app.page.answerNextBox('open', sessionFile);
  await eventually(async () => (await app.page.text('#qz-no-rubric-title')) === 'No Rubric Loaded', { what: 'the page without a rubric' });
  await app.page.chooseFile('grading-rubric-input', `${name}-rubric.json`, JSON.stringify(rubric), () => app.page.clickText('button', 'Load Existing Rubric'));
  await app.page.answerNextBox('message', null);
  await eventually(async () => (await app.page.text('.qz-grading-name')) === session.currentStudent.name, { what: 'the student on the page' });
  return folder;
}

/** The picture `bytes` chosen as `name` in the image chooser of the criterion `criterion`. */
export function choosePicture(app, criterion, name, bytes) {
  return app.page.script(
    `const input = document.querySelector(\`section[data-criterion="\${arguments[0]}"] [data-testid="criterion-image-input"]\`);
     const files = new DataTransfer();
     files.items.add(new File([Uint8Array.from(atob(arguments[2]), (c) => c.charCodeAt(0))], arguments[1], { type: 'image/png' }));
     input.files = files.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    criterion,
    name,
    bytes.toString('base64'),
  );
}

/** `files` ([name, media type, bytes]) dropped together on the feedback files panel. */
export function dropFeedbackFiles(app, files) {
  return app.page.script(
    `const files = new DataTransfer();
     for (const [name, type, data] of arguments[0]) files.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name, { type }));
     const panel = document.querySelector('.qz-ffiles');
     panel.scrollIntoView({ block: 'center' });
     for (const kind of ['dragenter', 'dragover', 'drop']) panel.dispatchEvent(new DragEvent(kind, { dataTransfer: files, bubbles: true, cancelable: true }));`,
    files.map(([name, type, bytes]) => [name, type, bytes.toString('base64')]),
  );
}
