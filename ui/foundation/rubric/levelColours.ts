// The text colour that reads on a level's badge colour: dark on light colours,
// white on dark ones; a colour that is no hex value keeps dark text.

function hexChannels(colour: string): [number, number, number] | null {
  let hex = colour.replace("#", "");
  if (hex.length === 3) hex = hex.split("").map((digit) => digit + digit).join("");
  if (hex.length !== 6 || !/^[0-9a-f]{6}$/i.test(hex)) return null;
  return [0, 2, 4].map((start) => Number.parseInt(hex.slice(start, start + 2), 16)) as [number, number, number];
}

export function levelBadgeColours(colour: string | null | undefined): { background: string; text: string } {
  const background = typeof colour === "string" && colour !== "" ? colour : "#6b7280";
  const channels = hexChannels(background);
  if (channels === null) return { background, text: "#111827" };
  const [red, green, blue] = channels;
  return { background, text: (299 * red + 587 * green + 114 * blue) / 1000 > 160 ? "#111827" : "#ffffff" };
}
