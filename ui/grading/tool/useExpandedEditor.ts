// The larger editor belongs to the student it was opened for, in the round of
// grading it was opened in. When the page moves to another student, by any
// way and whether the page is shown or hidden, what was typed goes to that
// student and the editor closes; when grading starts over, the editor closes
// with nothing kept, as every other mark of that round went.

import { useCallback, useLayoutEffect, useRef, useState } from "react";

import type { ExpandedEditor } from "./ExpandedEditorModal";

export interface EditorOwner {
  /** The student shown: the editor's save goes to this student. */
  studentId: string;
  /** The round of grading (see `WorkingRecord.round`). */
  round: number;
}

export type OwnerChange = "keep" | "hand over" | "drop";

/** What becomes of an editor opened for `opened` once the page is at `now`. */
export function ownerChange(opened: EditorOwner, now: EditorOwner): OwnerChange {
  if (opened.round !== now.round) return "drop";
  return opened.studentId === now.studentId ? "keep" : "hand over";
}

export interface OpenExpandedEditor extends ExpandedEditor {
  owner: EditorOwner;
}

export interface ExpandedEditorState {
  /** The editor open, or null. */
  editor: OpenExpandedEditor | null;
  /** What was typed since it opened, or null when nothing was. */
  typed: () => string | null;
  open: (editor: ExpandedEditor) => void;
  /** Every edit, as the editor reports it. */
  onTyped: (html: string) => void;
  close: () => void;
}

export function useExpandedEditor(owner: EditorOwner): ExpandedEditorState {
  const [editor, setEditor] = useState<OpenExpandedEditor | null>(null);
  // Kept here, not in the dialog: the dialog goes while the page is hidden, the words stay.
  const typed = useRef<string | null>(null);
  const ownerNow = useRef(owner);
  useLayoutEffect(() => {
    ownerNow.current = owner;
  });

  const open = useCallback((opened: ExpandedEditor) => {
    typed.current = null;
    setEditor({ ...opened, owner: ownerNow.current });
  }, []);
  const close = useCallback(() => {
    typed.current = null;
    setEditor(null);
  }, []);
  const onTyped = useCallback((html: string) => {
    typed.current = html;
  }, []);

  // Before the page is painted with the student it moved to.
  const { studentId, round } = owner;
  useLayoutEffect(() => {
    if (editor === null) return;
    const change = ownerChange(editor.owner, { studentId, round });
    if (change === "keep") return;
    const words = typed.current;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the words are handed over once the page shows another student
    close();
    if (change === "hand over" && words !== null) editor.save(words);
  }, [editor, studentId, round, close]);

  return { editor, typed: useCallback(() => typed.current, []), open, onTyped, close };
}
