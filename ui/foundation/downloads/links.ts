// How the page treats a link: a download, a link to follow in the page, one
// for the system's opener, or one that is never followed. Pure.

export type LinkTarget = "page" | "outside" | "refused";

/**
 * Same-origin and relative links stay in the page; mailto links and web links
 * to another origin go to the system's opener; every other scheme
 * (javascript:, file:, data:, custom ones) is refused. A link that cannot be
 * parsed is left to the page.
 */
export function classifyLink(href: string, pageAddress: string): LinkTarget {
  if (/^\s*mailto:/i.test(href)) return "outside";
  let url: URL;
  let page: URL;
  try {
    page = new URL(pageAddress);
    url = new URL(href, page);
  } catch {
    return "page";
  }
  if (url.protocol === page.protocol && url.host === page.host) return "page";
  if (url.href === "about:blank") return "page";
  if (url.protocol === "http:" || url.protocol === "https:") return "outside";
  return "refused";
}

/** A download name made safe for the host's save dialog; "export" when nothing is left. */
export function cleanDownloadName(name: string): string {
  // eslint-disable-next-line no-control-regex
  const cleaned = name.replace(/[<>:"/\\|?*\u0000-\u001f]/g, "_").replace(/[.\s]+$/, "");
  return cleaned === "" ? "export" : cleaned;
}

/** The name a download anchor saves under: its download attribute, else its link's last path part. */
export function downloadFileName(downloadAttribute: string | null, href: string, pageAddress: string): string {
  if (downloadAttribute !== null && downloadAttribute !== "") return cleanDownloadName(downloadAttribute);
  let segment: string;
  try {
    const path = new URL(href, pageAddress).pathname;
    segment = path.slice(path.lastIndexOf("/") + 1);
  } catch {
    return "export";
  }
  try {
    segment = decodeURIComponent(segment);
  } catch {
    // A broken escape keeps the segment as written.
  }
  return cleanDownloadName(segment);
}

/** Addresses whose bytes the page may read for a download: its own objects and data, and its own files. */
export function isReadableDownload(href: string, pageAddress: string): boolean {
  try {
    const page = new URL(pageAddress);
    const url = new URL(href, page);
    if (url.protocol === "blob:" || url.protocol === "data:") return true;
    return url.protocol === page.protocol && url.host === page.host;
  } catch {
    return false;
  }
}
