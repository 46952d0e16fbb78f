// The test page has no layout; the rich-text editor measures ranges and asks what lies at a point.

export function stubEditorLayout(): void {
  const noRect = (): DOMRect => new DOMRect(0, 0, 0, 0);
  const noRects = (): DOMRectList => Object.assign([], { item: () => null });
  if (Range.prototype.getClientRects === undefined) Range.prototype.getClientRects = noRects;
  if (Range.prototype.getBoundingClientRect === undefined) Range.prototype.getBoundingClientRect = noRect;
  if (document.elementFromPoint === undefined) document.elementFromPoint = () => null;
}
