import { describe, expect, it } from "vitest";

import { isAllowedImageSource, isAllowedLinkAddress, sanitizeEditorHtml } from "./editorHtml";

describe("isAllowedLinkAddress", () => {
  it.each<[string, boolean]>([
    ["https://example.com/page?a=1", true],
    ["http://example.com", true],
    ["HTTPS://EXAMPLE.COM", true],
    ["  https://example.com  ", true],
    ["mailto:teacher@example.edu", true],
    ["javascript:alert(1)", false],
    ["JavaScript:alert(1)", false],
    ["java\nscript:alert(1)", false],
    ["https://exa mple.com", false],
    ["data:text/html;base64,PGI+", false],
    ["file:///etc/passwd", false],
    ["ftp://example.com", false],
    ["example.com", false],
    ["/relative/page", false],
    ["https:", false],
    ["", false],
  ])("%j: %s", (address, allowed) => {
    expect(isAllowedLinkAddress(address)).toBe(allowed);
  });
});

describe("isAllowedImageSource", () => {
  it.each<[string, boolean]>([
    ["https://example.com/logo.png", true],
    ["http://example.com/logo.png", true],
    ["data:image/png;base64,iVBORw0KGgo=", true],
    ["data:image/svg+xml;base64,PHN2Zz4=", true],
    ["data:image/png,rawbytes", false],
    ["data:text/html;base64,PGI+", false],
    ["javascript:alert(1)", false],
    ["mailto:a@example.com", false],
    ["file:///C:/picture.png", false],
    ["picture.png", false],
    ["", false],
  ])("%j: %s", (source, allowed) => {
    expect(isAllowedImageSource(source)).toBe(allowed);
  });
});

describe("sanitizeEditorHtml", () => {
  it.each<[string, string, string]>([
    ["keeps ordinary rich text", '<h2 style="text-align: center">Title</h2><p><strong>a</strong> <u>b</u></p>', '<h2 style="text-align: center">Title</h2><p><strong>a</strong> <u>b</u></p>'],
    ["drops scripts and handlers", '<p onclick="steal()">Hi<script>steal()</script></p>', "<p>Hi</p>"],
    ["keeps allowed links", '<a href="mailto:a@example.com">mail</a>', '<a href="mailto:a@example.com">mail</a>'],
    ["keeps the text of a refused link", '<a href="javascript:alert(1)">click</a>', "<a>click</a>"],
    ["drops a picture from a refused source", '<p>x<img src="file:///etc/passwd">y</p>', "<p>xy</p>"],
    ["drops a picture without a source", "<p><img></p>", "<p></p>"],
    ["keeps embedded pictures", '<img src="data:image/png;base64,iVBORw0KGgo=">', '<img src="data:image/png;base64,iVBORw0KGgo=">'],
    ["drops style sheets and form controls, keeping the words", "<style>p{}</style><p>a<input value=1><button>b</button></p>", "<p>ab</p>"],
    ["takes plain text as it is", "Just words & more", "Just words & more"],
  ])("%s", (_, html, expected) => {
    expect(sanitizeEditorHtml(html)).toBe(expected);
  });
});
