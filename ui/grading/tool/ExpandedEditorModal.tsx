// The larger editor of a comment or an overall feedback section: Save & Close
// keeps what was typed, Cancel and Escape leave the text as it was.

import type { Editor } from "@tiptap/core";
import { useEffect, useRef, useState } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";
import { TiptapEditor } from "../../foundation/editor";
import { commentToHtml } from "../../foundation/editor/commentHtml";

export interface ExpandedEditor {
  title: string;
  content: string;
  save: (html: string) => void;
}

export interface ExpandedEditorModalProps {
  editor: ExpandedEditor;
  /** What was typed before the dialog last went (its page was hidden), or null. */
  typed: string | null;
  onTyped: (html: string) => void;
  onClose: () => void;
}

export function ExpandedEditorModal({ editor, typed, onTyped, onClose }: ExpandedEditorModalProps) {
  const typedRef = useRef(typed);
  const [start] = useState(() => typed ?? commentToHtml(editor.content));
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
          ariaLabel={editor.title}
          value={start}
          onChange={(html) => {
            typedRef.current = html;
            onTyped(html);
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
