// The tables of an HTML text as rows of cells, so a test can say what a table
// holds whatever attributes and wrappers the editor or a sanitiser gave it.

/** Each row as its cells: the tag, the columns it spans when more than one, its lines joined by "|". */
export function tableRows(html: string): string[][] {
  const body = new DOMParser().parseFromString(html, "text/html").body;
  return Array.from(body.querySelectorAll("tr"), (row) =>
    Array.from(row.querySelectorAll("th, td"), (cell) => {
      const lines = cell.cloneNode(true) as Element;
      lines.querySelectorAll("br").forEach((line) => line.replaceWith("|"));
      const span = cell.getAttribute("colspan");
      return `${cell.tagName.toLowerCase()}${span !== null && span !== "1" ? span : ""}:${lines.textContent}`;
    }),
  );
}
