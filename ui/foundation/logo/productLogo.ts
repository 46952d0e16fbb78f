// The product's own logo, embedded with the page; the sidebar and the tour show it.
export const PRODUCT_LOGO = "./ScoreHarbour-Vector-Logo-v01.png";
