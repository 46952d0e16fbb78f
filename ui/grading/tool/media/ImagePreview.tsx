// A picture enlarged over the whole window; a click or releasing Escape closes it.

import { DialogFrame } from "../../../foundation/controls/DialogFrame";

export function ImagePreview({ url, label, alt, onClose }: { url: string; label: string; alt: string; onClose: () => void }) {
  return (
    <DialogFrame className="qz-image-preview" aria-label={label} onClick={onClose} onClose={onClose} escapeOn="release">
      <img src={url} alt={alt} />
    </DialogFrame>
  );
}
