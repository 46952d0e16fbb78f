// Typed characters go into the document through the editor, not through the
// web view's own editing: what that keeps of each step (for an undo list this
// editor never uses; it keeps its own history) came to megabytes per class of
// typed comments, which the web view never gave back. What a
// typed character does is unchanged: the text-input hooks (input rules) see
// it first, and it takes the marks in force. Text being composed (an input
// method) is left to the engine, as its events cannot be cancelled.

import { Extension } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";

export function insertTypedText(view: EditorView, event: InputEvent): boolean {
  const text = event.data;
  if (event.inputType !== "insertText" || text === null || text === "" || event.isComposing || view.composing || !event.cancelable) return false;
  event.preventDefault();
  const { from, to } = view.state.selection;
  const handled = view.someProp("handleTextInput", (handle) => handle(view, from, to, text, () => view.state.tr.insertText(text, from, to)));
  if (handled !== true) view.dispatch(view.state.tr.insertText(text, from, to).scrollIntoView());
  return true;
}

export const TypedText = Extension.create({
  name: "typedText",
  addProseMirrorPlugins() {
    return [new Plugin({ key: new PluginKey("typedText"), props: { handleDOMEvents: { beforeinput: insertTypedText } } })];
  },
});
