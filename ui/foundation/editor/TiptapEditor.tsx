// The one rich-text editor of the interface. It reports its HTML after every
// edit and takes a new `value` from outside when it differs from its content;
// whatever comes in from outside is sanitised first.

import type { Editor } from "@tiptap/core";
import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState, type Ref } from "react";

import { EditorToolbar } from "./EditorToolbar";
import { editorExtensions } from "./editorExtensions";
import type { SanitizeOptions } from "./commentHtml";
import { sanitizeEditorHtml } from "./editorHtml";

export interface TiptapEditorProps {
  /** The editor's accessible name: its field's label, or its dialog's title. */
  ariaLabel: string;
  value?: string | null | undefined;
  onChange?: ((html: string) => void) | undefined;
  placeholder?: string | undefined;
  showToolbar?: boolean | undefined;
  editorClassName?: string | undefined;
  /** What the text keeps, as the allow-list has it for its kind (`ASSIGNMENT_FIELD_HTML`: tables stay tables); comments by default. */
  allowed?: Readonly<SanitizeOptions> | undefined;
  /** Gives the editor instance. */
  ref?: Ref<Editor | null> | undefined;
}

const MAX_UNECHOED = 50;

const WRAPPER_CLASS =
  "rich-text-editor bg-white border border-gray-300 rounded-lg focus-within:ring-2 focus-within:ring-blue-500 focus-within:border-blue-500 transition-all duration-200";

export function TiptapEditor({ ariaLabel, value, onChange, placeholder = "", showToolbar = true, editorClassName = "min-h-[200px]", allowed = {}, ref }: TiptapEditorProps) {
  const onChangeRef = useRef(onChange);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
  });
  // What the editor reported and the page may not have given back yet: while
  // typing, the page's value can trail the editor by a few keys.
  const unechoed = useRef<string[]>([]);

  // The editor lives as long as the component: what it is created with stays. It compares its
  // options on every render and reapplies them when any differs, so they stay the same objects.
  const [content] = useState(() => sanitizeEditorHtml(value ?? ""));
  const tables = allowed.tables === true;
  const extensions = useMemo(() => editorExtensions(placeholder, { tables }), [placeholder, tables]);
  const editorProps = useMemo(
    () => ({
      attributes: {
        class: `${editorClassName} p-4 focus:outline-none`,
        "aria-label": ariaLabel,
        ...(placeholder === "" ? {} : { "aria-placeholder": placeholder }),
      },
      transformPastedHTML: (html: string) => sanitizeEditorHtml(html),
    }),
    [ariaLabel, editorClassName, placeholder],
  );
  const editor = useEditor({
    extensions,
    content,
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    editorProps,
    onUpdate: ({ editor: current }) => {
      const html = current.getHTML();
      unechoed.current = [...unechoed.current.slice(-(MAX_UNECHOED - 1)), html];
      onChangeRef.current?.(html);
    },
  });

  useImperativeHandle(ref, () => editor, [editor]);

  // Only a change of `value` replaces the content, and only when it differs
  // from the editor's own HTML and is no late echo of an edit: the echoes
  // leave the text and the cursor alone.
  const lastValue = useRef(value);
  useEffect(() => {
    if (lastValue.current === value) return;
    lastValue.current = value;
    if (editor.isDestroyed) return;
    const html = value ?? "";
    if (html === editor.getHTML()) {
      unechoed.current = [];
      return;
    }
    if (unechoed.current.includes(html)) return;
    unechoed.current = [];
    // Not undoable: Undo must not bring back the text that was replaced.
    editor.chain().setMeta("addToHistory", false).setContent(sanitizeEditorHtml(html), { emitUpdate: false }).run();
  }, [editor, value]);

  return (
    <div className={WRAPPER_CLASS}>
      {showToolbar && <EditorToolbar editor={editor} />}
      <EditorContent editor={editor} />
    </div>
  );
}

TiptapEditor.displayName = "TiptapEditor";
