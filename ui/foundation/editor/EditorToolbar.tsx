// The editor's toolbar: history, marks, headings, lists, alignment, and the
// link and picture prompts. Every action gives the focus back to the editor.
// The prompts are the editor's: they close when it goes, so an address given
// is either put into the editor it was asked for or cannot be given at all.

import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import { Fragment, useEffect, useRef, type ReactNode } from "react";

import { showMessage } from "../bridge/messages";
import { promptText } from "../controls/promptText";
import { IMAGE_REFUSED, isAllowedImageSource, isAllowedLinkAddress, LINK_REFUSED } from "./editorHtml";

export const LINK_PROMPT = "Link address (leave empty to remove the link):";
export const IMAGE_PROMPT = "Image address (URL):";

type Level = 1 | 2 | 3;
type Alignment = "left" | "center" | "right";

interface ToolbarState {
  canUndo: boolean;
  canRedo: boolean;
  marks: Record<"bold" | "italic" | "underline" | "strike", boolean>;
  headings: Record<Level, boolean>;
  bulletList: boolean;
  orderedList: boolean;
  alignments: Record<Alignment, boolean>;
  link: boolean;
}

function readState(editor: Editor): ToolbarState {
  return {
    canUndo: editor.can().undo(),
    canRedo: editor.can().redo(),
    marks: { bold: editor.isActive("bold"), italic: editor.isActive("italic"), underline: editor.isActive("underline"), strike: editor.isActive("strike") },
    headings: { 1: editor.isActive("heading", { level: 1 }), 2: editor.isActive("heading", { level: 2 }), 3: editor.isActive("heading", { level: 3 }) },
    bulletList: editor.isActive("bulletList"),
    orderedList: editor.isActive("orderedList"),
    alignments: { left: editor.isActive({ textAlign: "left" }), center: editor.isActive({ textAlign: "center" }), right: editor.isActive({ textAlign: "right" }) },
    link: editor.isActive("link"),
  };
}

async function editLink(editor: Editor, owner: AbortSignal): Promise<void> {
  const current = (editor.getAttributes("link") as { href?: unknown }).href;
  const answer = await promptText(LINK_PROMPT, typeof current === "string" ? current : "", { signal: owner });
  if (editor.isDestroyed) return;
  if (answer === null) {
    editor.commands.focus();
    return;
  }
  const address = answer.trim();
  if (address === "") {
    editor.chain().focus().extendMarkRange("link").unsetLink().run();
    return;
  }
  if (!isAllowedLinkAddress(address)) {
    await showMessage(LINK_REFUSED, "warning");
    if (!editor.isDestroyed) editor.commands.focus();
    return;
  }
  editor.chain().focus().extendMarkRange("link").setLink({ href: address }).run();
}

async function addImage(editor: Editor, owner: AbortSignal): Promise<void> {
  const answer = await promptText(IMAGE_PROMPT, "", { signal: owner });
  if (editor.isDestroyed) return;
  const source = answer?.trim() ?? "";
  if (source === "") {
    editor.commands.focus();
    return;
  }
  if (!isAllowedImageSource(source)) {
    await showMessage(IMAGE_REFUSED, "warning");
    if (!editor.isDestroyed) editor.commands.focus();
    return;
  }
  editor.chain().focus().setImage({ src: source }).run();
}

interface ButtonSpec {
  title: string;
  label: ReactNode;
  run: () => void;
  active?: boolean;
  disabled?: boolean;
}

/**
 * A button is named by its title unless it shows words its title does not
 * hold ("H1" for "Heading 1"): then by those words, so what a user sees is
 * what a screen reader or voice control calls it; the title stays its hint.
 */
function buttonName(title: string, label: ReactNode): string | undefined {
  if (typeof label !== "string") return title;
  const shownWords = label.toLowerCase().match(/[\p{L}\p{N}]+/gu) ?? [];
  return shownWords.every((word) => title.toLowerCase().includes(word)) ? title : undefined;
}

function ToolbarButton({ title, label, run, active, disabled = false }: ButtonSpec) {
  return (
    <button
      type="button"
      className={active === true ? "rich-text-button is-active" : "rich-text-button"}
      title={title}
      aria-label={buttonName(title, label)}
      aria-pressed={active}
      disabled={disabled}
      // Keeps the editor's selection while the button is pressed.
      onMouseDown={(event) => event.preventDefault()}
      onClick={run}
    >
      {label}
    </button>
  );
}

/** The signal of the toolbar's prompts: it ends when the toolbar goes or its editor is destroyed. */
function usePromptOwner(editor: Editor): () => AbortSignal {
  const owner = useRef<AbortController | null>(null);
  useEffect(() => {
    const controller = new AbortController();
    owner.current = controller;
    const end = (): void => controller.abort();
    editor.on("destroy", end);
    if (editor.isDestroyed) end();
    return () => {
      editor.off("destroy", end);
      end();
    };
  }, [editor]);
  return () => owner.current?.signal ?? AbortSignal.abort();
}

export function EditorToolbar({ editor }: { editor: Editor }) {
  const state = useEditorState({ editor, selector: ({ editor: current }) => readState(current) });
  const promptOwner = usePromptOwner(editor);
  const chain = () => editor.chain().focus();
  const report = (error: unknown) => console.error("The editor's prompt failed:", error);

  const groups: ButtonSpec[][] = [
    [
      { title: "Undo", label: "Undo", run: () => chain().undo().run(), disabled: !state.canUndo },
      { title: "Redo", label: "Redo", run: () => chain().redo().run(), disabled: !state.canRedo },
    ],
    [
      { title: "Bold", label: <span className="font-bold">B</span>, run: () => chain().toggleBold().run(), active: state.marks.bold },
      { title: "Italic", label: <span className="italic">I</span>, run: () => chain().toggleItalic().run(), active: state.marks.italic },
      { title: "Underline", label: <span className="underline">U</span>, run: () => chain().toggleUnderline().run(), active: state.marks.underline },
      { title: "Strikethrough", label: <span className="line-through">S</span>, run: () => chain().toggleStrike().run(), active: state.marks.strike },
    ],
    ([1, 2, 3] as const).map((level) => ({
      title: `Heading ${level}`,
      label: `H${level}`,
      run: () => chain().toggleHeading({ level }).run(),
      active: state.headings[level],
    })),
    [
      { title: "Bullet List", label: "• List", run: () => chain().toggleBulletList().run(), active: state.bulletList },
      { title: "Numbered List", label: "1. List", run: () => chain().toggleOrderedList().run(), active: state.orderedList },
    ],
    (
      [
        ["left", "Align Left", "Left"],
        ["center", "Align Center", "Center"],
        ["right", "Align Right", "Right"],
      ] as const
    ).map(([alignment, title, label]) => ({ title, label, run: () => chain().setTextAlign(alignment).run(), active: state.alignments[alignment] })),
    [
      { title: "Add Link", label: "Link", run: () => void editLink(editor, promptOwner()).catch(report), active: state.link },
      { title: "Add Image", label: "Image", run: () => void addImage(editor, promptOwner()).catch(report) },
    ],
  ];

  return (
    <div className="rich-text-toolbar p-2 border-b border-gray-300 bg-gray-50 flex items-center flex-wrap gap-x-2 gap-y-1 text-sm" role="toolbar" aria-label="Formatting">
      {groups.map((group, index) => (
        <Fragment key={index}>
          {index > 0 && <span className="w-[1px] h-5 bg-gray-300 mx-1" aria-hidden="true" />}
          {group.map((button) => (
            <ToolbarButton key={button.title} {...button} />
          ))}
        </Fragment>
      ))}
    </div>
  );
}
