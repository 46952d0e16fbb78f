// The change digest that tells whether a session differs from what was last
// saved. The time of building and the page shown never change it.

/**
 * The 53-bit cyrb53 string hash (seed 0) with both 32-bit halves written out:
 * "<code units>-<h2 hex><h1 hex>".
 */
export function textDigest(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let index = 0; index < text.length; index++) {
    const unit = text.charCodeAt(index);
    h1 = Math.imul(h1 ^ unit, 0x9e3779b1);
    h2 = Math.imul(h2 ^ unit, 0x5f356495);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 0x85ebca6b) ^ Math.imul(h2 ^ (h2 >>> 13), 0xc2b2ae35);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 0x85ebca6b) ^ Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
  return `${text.length}-${(h2 >>> 0).toString(16)}${(h1 >>> 0).toString(16)}`;
}

/** The digest of a snapshot's content, with `exportedAt` and `activeTab` set to null. */
export function snapshotDigest(snapshot: object): string {
  return textDigest(JSON.stringify({ ...snapshot, exportedAt: null, activeTab: null }));
}
