// The compact rich-text box of a comment: its own formatting toolbar, a copy
// button with both clipboard forms and, when the page offers one, a button to
// the larger editor. It reports "" for an empty editor, never an empty paragraph.

import type { Editor } from "@tiptap/core";
import { EditorContent, useEditor, useEditorState } from "@tiptap/react";
import {
  AlignCenter,
  AlignJustify,
  AlignLeft,
  AlignRight,
  Bold,
  Italic,
  List,
  ListOrdered,
  Maximize2,
  Redo2,
  RemoveFormatting,
  Strikethrough,
  Underline as UnderlineIcon,
  Undo2,
} from "lucide-react";
import { Fragment, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";

import { editorExtensions } from "../../../foundation/editor/editorExtensions";
import { sanitizeEditorHtml } from "../../../foundation/editor/editorHtml";
import { pastedImageFiles } from "../media/mediaBrowser";
import { commentHtml, commentPlainText, commentToHtml, cutTrailingEmptyParagraphs, isEmptyComment } from "../../../foundation/editor/commentHtml";
import { CopyButton } from "./CopyButton";

export interface CommentEditorProps {
  value: string | null | undefined;
  onChange: (html: string) => void;
  disabled?: boolean;
  placeholder?: string;
  ariaLabel?: string;
  onExpand?: (() => void) | undefined;
}

export interface ToolbarButtonProps {
  label: string;
  active?: boolean;
  disabled?: boolean;
  className?: string;
  onClick: () => void;
  children: ReactNode;
}

export function ToolbarButton({ label, active = false, disabled = false, className = "", onClick, children }: ToolbarButtonProps) {
  return (
    <button
      type="button"
      className={`qz-comment-tool${active ? " is-active" : ""}${className === "" ? "" : ` ${className}`}`}
      title={label}
      aria-label={label}
      aria-pressed={active}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

type Alignment = "left" | "center" | "right" | "justify";

function toolbarState(editor: Editor) {
  return {
    bold: editor.isActive("bold"),
    italic: editor.isActive("italic"),
    underline: editor.isActive("underline"),
    strike: editor.isActive("strike"),
    bulletList: editor.isActive("bulletList"),
    orderedList: editor.isActive("orderedList"),
    align: (["left", "center", "right", "justify"] as const).find((align) => editor.isActive({ textAlign: align })) ?? null,
    canUndo: editor.can().undo(),
    canRedo: editor.can().redo(),
    empty: editor.isEmpty,
  };
}

const ICON = 15;
const startHtml = (value: unknown): string => sanitizeEditorHtml(commentToHtml(value));

interface LiveProps extends CommentEditorProps {
  autoFocus: boolean;
  /** The toolbar button whose press made the editor: it is applied once the editor is there. */
  firstTool?: string | null;
}

function LiveCommentEditor({ value, onChange, disabled = false, placeholder = "", ariaLabel = "Comment", onExpand, autoFocus, firstTool = null }: LiveProps) {
  const onChangeRef = useRef(onChange);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
  });
  const remembered = useRef(value ?? "");

  // The editor compares its options on every render and reapplies them when any differs, so what
  // it is made with stays the same object between renders (a typed key renders this again).
  const [extensions] = useState(() => editorExtensions(""));
  const [content] = useState(() => startHtml(value));
  const editorProps = useMemo(
    () => ({
      attributes: { role: "textbox", "aria-multiline": "true", "aria-label": ariaLabel, class: "qz-comment-content" },
      transformPastedHTML: (html: string) => sanitizeEditorHtml(html),
      // Pictures without text belong to the criterion's images (the strip around the box takes them).
      handlePaste: (_view: unknown, event: ClipboardEvent) => pastedImageFiles(event.clipboardData).length > 0,
    }),
    [ariaLabel],
  );

  const editor = useEditor({
    extensions,
    content,
    editable: !disabled,
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    editorProps,
    onUpdate: ({ editor: current }) => {
      const html = current.isEmpty ? "" : current.getHTML();
      remembered.current = html;
      onChangeRef.current(html);
    },
  });

  useEffect(() => {
    const next = value ?? "";
    if (next === remembered.current) return;
    remembered.current = next;
    if (editor.isDestroyed) return;
    const html = commentToHtml(next);
    const own = editor.isEmpty ? "" : editor.getHTML();
    if (own !== html) editor.chain().setMeta("addToHistory", false).setContent(sanitizeEditorHtml(html), { emitUpdate: false }).run();
  }, [editor, value]);

  useEffect(() => {
    if (!editor.isDestroyed && editor.isEditable === disabled) editor.setEditable(!disabled, false);
  }, [editor, disabled]);

  useEffect(() => {
    if (autoFocus && !editor.isDestroyed) editor.commands.focus("end");
  }, [editor, autoFocus]);

  const state = useEditorState({ editor, selector: ({ editor: current }) => toolbarState(current) });
  const run = (action: (chain: ReturnType<Editor["chain"]>) => ReturnType<Editor["chain"]>) => () => void action(editor.chain().focus()).run();
  const alignTo = (align: Alignment) => run((chain) => chain.setTextAlign(align));

  const groups: ToolbarEntry[][] = [
    [
      { label: "Bold (Ctrl+B)", active: state.bold, action: run((chain) => chain.toggleBold()), icon: <Bold size={ICON} /> },
      { label: "Italic (Ctrl+I)", active: state.italic, action: run((chain) => chain.toggleItalic()), icon: <Italic size={ICON} /> },
      { label: "Underline (Ctrl+U)", active: state.underline, action: run((chain) => chain.toggleUnderline()), icon: <UnderlineIcon size={ICON} /> },
      { label: "Strikethrough", active: state.strike, action: run((chain) => chain.toggleStrike()), icon: <Strikethrough size={ICON} /> },
    ],
    [
      { label: "Bullet list", active: state.bulletList, action: run((chain) => chain.toggleBulletList()), icon: <List size={ICON} /> },
      { label: "Numbered list", active: state.orderedList, action: run((chain) => chain.toggleOrderedList()), icon: <ListOrdered size={ICON} /> },
    ],
    [
      { label: "Align left", active: state.align === "left", action: alignTo("left"), icon: <AlignLeft size={ICON} /> },
      { label: "Align center", active: state.align === "center", action: alignTo("center"), icon: <AlignCenter size={ICON} /> },
      { label: "Align right", active: state.align === "right", action: alignTo("right"), icon: <AlignRight size={ICON} /> },
      { label: "Justify", active: state.align === "justify", action: alignTo("justify"), icon: <AlignJustify size={ICON} /> },
    ],
    [
      {
        label: "Clear formatting",
        action: run((chain) => chain.unsetAllMarks().clearNodes().unsetTextAlign()),
        icon: <RemoveFormatting size={ICON} />,
      },
    ],
    [
      { label: "Undo (Ctrl+Z)", action: run((chain) => chain.undo()), icon: <Undo2 size={ICON} />, disabled: !state.canUndo },
      { label: "Redo (Ctrl+Y)", action: run((chain) => chain.redo()), icon: <Redo2 size={ICON} />, disabled: !state.canRedo },
    ],
  ];

  const firstApplied = useRef(false);
  useEffect(() => {
    if (firstApplied.current || firstTool === null || editor.isDestroyed) return;
    firstApplied.current = true;
    groups.flat().find((entry) => entry.label === firstTool && entry.disabled !== true)?.action();
  });

  return (
    <CommentFrame value={value} disabled={disabled} ariaLabel={ariaLabel} onExpand={onExpand} groups={groups} placeholderShown={state.empty && placeholder !== ""} placeholder={placeholder}>
      <EditorContent editor={editor} />
    </CommentFrame>
  );
}

interface ToolbarEntry {
  label: string;
  active?: boolean;
  action: () => void;
  icon: ReactNode;
  disabled?: boolean;
}

interface FrameProps {
  value: string | null | undefined;
  disabled: boolean;
  ariaLabel: string;
  onExpand?: (() => void) | undefined;
  groups: ToolbarEntry[][];
  placeholderShown: boolean;
  placeholder: string;
  children: ReactNode;
}

function CommentFrame({ value, disabled, ariaLabel, onExpand, groups, placeholderShown, placeholder, children }: FrameProps) {
  const comment = value ?? "";
  return (
    <div className={`qz-comment-editor${disabled ? " qz-comment-editor--disabled" : ""}`}>
      <div className="qz-comment-toolbar" role="toolbar" aria-label={`Formatting for ${ariaLabel}`}>
        {groups.map((group, index) => (
          <Fragment key={group[0]?.label}>
            {index > 0 && <span className="qz-comment-toolbar-divider" aria-hidden="true" />}
            {group.map((button) => (
              <ToolbarButton key={button.label} label={button.label} active={button.active ?? false} disabled={disabled || button.disabled === true} onClick={button.action}>
                {button.icon}
              </ToolbarButton>
            ))}
          </Fragment>
        ))}
        <span className="qz-comment-toolbar-spacer" />
        <CopyButton
          className="qz-comment-tool qz-comment-copy"
          label={`Copy ${ariaLabel}`}
          disabled={isEmptyComment(comment)}
          getContent={() => ({ text: commentPlainText(comment), html: cutTrailingEmptyParagraphs(commentHtml(comment)) })}
        />
        {onExpand !== undefined && (
          <ToolbarButton label={`Open ${ariaLabel} in a larger editor`} className="qz-comment-expand" disabled={disabled} onClick={onExpand}>
            <Maximize2 size={ICON} />
          </ToolbarButton>
        )}
      </div>
      <div className="qz-comment-body">
        {placeholderShown && (
          <span className="qz-comment-placeholder" aria-hidden="true">
            {placeholder}
          </span>
        )}
        {children}
      </div>
    </div>
  );
}

const STATIC_GROUPS: { label: string; icon: ReactNode; history?: boolean }[][] = [
  [
    { label: "Bold (Ctrl+B)", icon: <Bold size={ICON} /> },
    { label: "Italic (Ctrl+I)", icon: <Italic size={ICON} /> },
    { label: "Underline (Ctrl+U)", icon: <UnderlineIcon size={ICON} /> },
    { label: "Strikethrough", icon: <Strikethrough size={ICON} /> },
  ],
  [
    { label: "Bullet list", icon: <List size={ICON} /> },
    { label: "Numbered list", icon: <ListOrdered size={ICON} /> },
  ],
  [
    { label: "Align left", icon: <AlignLeft size={ICON} /> },
    { label: "Align center", icon: <AlignCenter size={ICON} /> },
    { label: "Align right", icon: <AlignRight size={ICON} /> },
    { label: "Justify", icon: <AlignJustify size={ICON} /> },
  ],
  [{ label: "Clear formatting", icon: <RemoveFormatting size={ICON} /> }],
  [
    { label: "Undo (Ctrl+Z)", icon: <Undo2 size={ICON} />, history: true },
    { label: "Redo (Ctrl+Y)", icon: <Redo2 size={ICON} />, history: true },
  ],
];

/**
 * The comment box. Until it is first used it shows the comment as sanitised
 * HTML in the same frame, and the rich-text editor is made when the box or
 * its toolbar is first pressed or focused: a student with many criteria then
 * opens without making an editor per criterion.
 */
export function CommentEditor(props: CommentEditorProps) {
  const { value, disabled = false, placeholder = "", ariaLabel = "Comment", onExpand } = props;
  const [live, setLive] = useState(false);
  const [firstTool, setFirstTool] = useState<string | null>(null);
  // Only the box shown before the editor is made shows the comment as safe HTML; the editor
  // itself needs none of it, so typed keys are not sanitised again each.
  const html = useMemo(() => (live ? "" : commentHtml(value)), [live, value]);
  if (live) return <LiveCommentEditor {...props} autoFocus firstTool={firstTool} />;
  const wake = (): void => {
    if (!disabled) setLive(true);
  };
  // A toolbar press makes the editor and is then applied by it, so the first press formats too.
  const wakeWith = (label: string) => (): void => {
    if (disabled) return;
    setFirstTool(label);
    setLive(true);
  };
  const groups = STATIC_GROUPS.map((group) =>
    group.map((entry) => ({ label: entry.label, icon: entry.icon, action: wakeWith(entry.label), disabled: entry.history === true })),
  );
  return (
    <CommentFrame value={value} disabled={disabled} ariaLabel={ariaLabel} onExpand={onExpand} groups={groups} placeholderShown={html === "" && placeholder !== ""} placeholder={placeholder}>
      <div
        className="qz-comment-content"
        role="textbox"
        aria-multiline="true"
        aria-label={ariaLabel}
        aria-readonly={disabled}
        tabIndex={0}
        onFocus={wake}
        onMouseDown={wake}
        dangerouslySetInnerHTML={{ __html: html }}
      />
    </CommentFrame>
  );
}
