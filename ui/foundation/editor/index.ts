// The rich-text editor.

export { TiptapEditor, type TiptapEditorProps } from "./TiptapEditor";
export { isAllowedImageSource, isAllowedLinkAddress, sanitizeEditorHtml } from "./editorHtml";
