// The window's session storage: kept while the page loads again, gone with
// the program. Null where it cannot be reached.

export function tabStorage(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null;
  }
}
