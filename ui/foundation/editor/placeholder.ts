// Shows a placeholder in an empty editor: its only, empty paragraph gets the
// class "is-editor-empty" and the text in "data-placeholder", which the style
// sheet writes in before it.

import { Extension } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import { Decoration, DecorationSet } from "@tiptap/pm/view";

export interface EditorPlaceholderOptions {
  text: string;
}

export const EditorPlaceholder = Extension.create<EditorPlaceholderOptions>({
  name: "editorPlaceholder",
  addOptions() {
    return { text: "" };
  },
  addProseMirrorPlugins() {
    const { text } = this.options;
    return [
      new Plugin({
        key: new PluginKey("editorPlaceholder"),
        props: {
          decorations(state) {
            const first = state.doc.firstChild;
            if (text === "" || state.doc.childCount !== 1 || first === null || !first.isTextblock || first.content.size > 0) return null;
            return DecorationSet.create(state.doc, [Decoration.node(0, first.nodeSize, { class: "is-editor-empty", "data-placeholder": text })]);
          },
        },
      }),
    ];
  },
});
