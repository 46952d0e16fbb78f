// The small picture before a heading of the page. Drawn as an icon rather than
// an emoji, which shows as an empty box where the system has no colour-emoji font.

import type { LucideIcon } from "lucide-react";

export function Mark({ icon: Icon }: { icon: LucideIcon }) {
  return (
    <span className="qz-mark" aria-hidden="true">
      <Icon size={15} />
    </span>
  );
}
