// The larger editor of a comment or an overall feedback section: Save & Close
// keeps what was typed, Cancel and Escape leave the text as it was.

import type { Editor } from "@tiptap/core";
import { useEffect, useLayoutEffect, useRef } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";
import { TiptapEditor } from "../../foundation/editor";
import { commentToHtml } from "../../foundation/editor/commentHtml";

export interface ExpandedEditor {
  title: string;
  content: string;
  save: (html: string) => void;
  /** What was typed before the page was hidden, and the dialog with it. */
  typed?: string;
}

export function ExpandedEditorModal({ editor, onClose, onHidden }: { editor: ExpandedEditor; onClose: () => void; onHidden: (typed: string) => void }) {
  const typedRef = useRef<string | null>(null);
  const start = editor.typed ?? commentToHtml(editor.content);
  // Hidden with its page, the dialog hands what was typed back, to start from it when shown again.
  const hidden = useRef(onHidden);
  useLayoutEffect(() => {
    hidden.current = onHidden;
  });
  useEffect(
    () => () => {
      if (typedRef.current !== null) hidden.current(typedRef.current);
    },
    [],
  );
  const tiptap = useRef<Editor | null>(null);
  // The editor takes the focus; the frame gives it back to the control that opened the modal.
  useEffect(() => {
    tiptap.current?.commands.focus("end", { scrollIntoView: false });
  }, []);
  return (
    <DialogFrame overlayClassName="win-dialog-overlay qz-expanded-overlay" className="win-dialog qz-expanded-editor" aria-label={editor.title} onClose={onClose}>
      <div className="win-dialog-title">{editor.title}</div>
      <div className="win-dialog-body">
        <TiptapEditor
          ref={tiptap}
          value={start}
          onChange={(html) => {
            typedRef.current = html;
          }}
          placeholder={`Enter details for ${editor.title}...`}
          editorClassName="min-h-[200px] max-h-[60vh] overflow-auto"
        />
      </div>
      <div className="win-dialog-buttons">
        <button
          type="button"
          className="win-button win-button-primary"
          onClick={() => {
            editor.save(typedRef.current ?? start);
            onClose();
          }}
        >
          Save &amp; Close
        </button>
        <button type="button" className="win-button" onClick={onClose}>
          Cancel
        </button>
      </div>
    </DialogFrame>
  );
}
