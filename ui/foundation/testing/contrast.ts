// Text contrast as the accessibility guidelines measure it, for tests of the style sheets, which
// the test runner does not lay out or resolve.

/** The custom properties a sheet sets (the last setting of each), by name. */
export function customProperties(css: string): Map<string, string> {
  return new Map([...css.matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g)].map((match) => [match[1]!, match[2]!.trim()]));
}

/** A colour value as [r, g, b, alpha]: hex or rgb(), or a var() taken from `properties` or its fallback. */
export function colourOf(value: string, properties: Map<string, string> = new Map()): [number, number, number, number] {
  const text = value.trim();
  const reference = /^var\(\s*(--[\w-]+)\s*(?:,\s*(.+))?\)$/.exec(text);
  if (reference !== null) {
    const set = properties.get(reference[1]!) ?? reference[2];
    if (set === undefined) throw new Error(`${reference[1]} is not set`);
    return colourOf(set, properties);
  }
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text);
  if (hex !== null) {
    const digits = hex[1]!.length === 3 ? [...hex[1]!].map((digit) => digit + digit) : hex[1]!.match(/../g)!;
    const [r, g, b] = digits.map((pair) => parseInt(pair, 16));
    return [r!, g!, b!, 1];
  }
  const rgb = /^rgba?\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)(?:[\s,/]+([\d.]+))?\s*\)$/.exec(text);
  if (rgb !== null) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3]), rgb[4] === undefined ? 1 : Number(rgb[4])];
  throw new Error(`not a colour: ${value}`);
}

/** `colour` drawn at `opacity` over the opaque `background`. */
export function blended([r, g, b, alpha]: [number, number, number, number], background: [number, number, number, number], opacity = 1): [number, number, number, number] {
  const weight = alpha * opacity;
  const mix = (top: number, under: number) => Math.round(top * weight + under * (1 - weight));
  return [mix(r, background[0]), mix(g, background[1]), mix(b, background[2]), 1];
}

function luminance([r, g, b]: [number, number, number, number]): number {
  const channel = (value: number) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

/** The contrast ratio of two opaque colours, from 1 to 21. */
export function contrastRatio(first: [number, number, number, number], second: [number, number, number, number]): number {
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light! + 0.05) / (dark! + 0.05);
}
