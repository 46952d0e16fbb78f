// A picture enlarged over the whole window; a click or releasing Escape closes it.

import { useEffect } from "react";

export function ImagePreview({ url, label, alt, onClose }: { url: string; label: string; alt: string; onClose: () => void }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keyup", onKey);
    return () => document.removeEventListener("keyup", onKey);
  }, [onClose]);
  return (
    <div className="qz-image-preview" role="dialog" aria-modal="true" aria-label={label} onClick={onClose}>
      <img src={url} alt={alt} />
    </div>
  );
}
