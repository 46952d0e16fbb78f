// The interface's bundled face travels inside each report, so a report shows
// the same letters wherever it is opened or printed: the Latin subset only,
// to keep reports small; other letters fall back to the next face.
import interLatin from "@fontsource-variable/inter/files/inter-latin-wght-normal.woff2?inline";

export const REPORT_FONT_FAMILY = "'Segoe UI', Tahoma, Geneva, Verdana, 'Inter Variable', sans-serif";

export const REPORT_FONT_FACE = `@font-face { font-family: 'Inter Variable'; font-style: normal; font-weight: 100 900; src: url(${interLatin}) format('woff2'); unicode-range: U+0000-00FF, U+0131, U+0152-0153, U+02BB-02BC, U+02C6, U+02DA, U+02DC, U+0304, U+0308, U+0329, U+2000-206F, U+20AC, U+2122, U+2191, U+2193, U+2212, U+2215, U+FEFF, U+FFFD; }`;
