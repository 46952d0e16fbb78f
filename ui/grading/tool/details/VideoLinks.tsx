// "Video Links": links to recorded feedback, added with an optional title.

import { Trash2, Video } from "lucide-react";
import { useState } from "react";

import { Mark } from "../Mark";
import { liveVideoAddress, videoAddress } from "../../../foundation/editor/videoAddress";
import type { VideoLink } from "../../../foundation/model/grading-record/gradingRecordTypes";

type ShownLink = VideoLink & { url: string };

export function newVideoLink(url: string, title: string, now: Date): Required<Omit<VideoLink, symbol>> {
  return { id: now.getTime(), url: videoAddress(url), title: title.trim() === "" ? "Video Link" : title.trim(), addedDate: now.toLocaleDateString() };
}

/** The links with an address: a hand-made file may hold one without. */
const readLinks = (value: readonly VideoLink[]): ShownLink[] => value.filter((link): link is ShownLink => link.url !== undefined);

/** A key per row: a hand-made file can hold links without an id, or two with one. */
function rowKeys(list: readonly VideoLink[]): string[] {
  const seen = new Map<string, number>();
  return list.map((link) => {
    const id = String(link.id);
    const count = seen.get(id) ?? 0;
    seen.set(id, count + 1);
    return `${id}#${String(count)}`;
  });
}

export interface VideoLinksProps {
  links: VideoLink[];
  disabled: boolean;
  /** The student and round of grading the typed address is for: another one empties the fields. */
  fieldsFor: string;
  onChange: (links: VideoLink[]) => void;
}

export function VideoLinks({ links, disabled, fieldsFor, onChange }: VideoLinksProps) {
  const [fields, setFields] = useState({ token: fieldsFor, url: "", title: "" });
  const shown = fields.token === fieldsFor ? fields : { token: fieldsFor, url: "", title: "" };
  const set = (change: Partial<typeof fields>): void => setFields({ ...shown, ...change });
  const list = readLinks(links);
  const keys = rowKeys(list);
  const add = (): void => {
    if (shown.url.trim() === "") return;
    onChange([...links, newVideoLink(shown.url, shown.title, new Date())]);
    setFields({ token: fieldsFor, url: "", title: "" });
  };
  return (
    <section className="qz-card qz-video-links" aria-labelledby="qz-video-links-title">
      <h2 id="qz-video-links-title">
        <Mark icon={Video} />
        Video Links
      </h2>
      <div className="qz-video-inputs">
        <input type="url" value={shown.url} placeholder="Enter video URL (YouTube, Vimeo, etc.)" aria-label="Video address" disabled={disabled} onChange={(event) => set({ url: event.target.value })} />
        <input type="text" value={shown.title} placeholder="Video title (optional)" aria-label="Video title" disabled={disabled} onChange={(event) => set({ title: event.target.value })} />
        <button type="button" className="qz-btn qz-btn-primary" disabled={disabled || shown.url.trim() === ""} onClick={add}>
          Add Link
        </button>
      </div>
      {list.length > 0 && (
        <ul className="qz-video-list">
          {list.map((link, index) => {
            const address = liveVideoAddress(link.url);
            return (
              <li key={keys[index]}>
                <span className="qz-video-title">{link.title ?? ""}</span>
                {address !== null ? (
                  <a href={address} target="_blank" rel="noopener noreferrer">
                    {link.url}
                  </a>
                ) : (
                  <span className="qz-video-address">{link.url}</span>
                )}
                <span className="qz-muted">{link.addedDate ?? ""}</span>
                <button
                  type="button"
                  className="qz-btn qz-btn-icon"
                  aria-label={`Remove ${link.title || "Video Link"}`}
                  title="Remove link"
                  disabled={disabled}
                  onClick={() => onChange(links.filter((entry) => entry !== link))}
                >
                  <Trash2 size={14} />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
