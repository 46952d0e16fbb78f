import { describe, expect, test } from "vitest";

import {
  appendBankComment,
  commentHtml,
  commentPlainText,
  commentToHtml,
  isCommentHtml,
  isEmptyComment,
  mapCommentText,
  plainTextToHtml,
} from "./commentHtml";

describe("telling HTML from plain text", () => {
  test.each([
    ["<p>Good</p>", true],
    ["Line<br/>break", true],
    ['<SPAN class="x">a</SPAN>', true],
    ["<h6>x</h6>", true],
    ["5 < 6 and 7 > 3", false],
    ["<table><tr><td>x</td></tr></table>", false],
    ["<pre>code</pre>", true],
    ["<bold>no</bold>", false],
    ["<brick>", false],
  ])("%j is HTML: %s", (text, html) => expect(isCommentHtml(text)).toBe(html));
});

describe("plain text to HTML", () => {
  test.each([
    ["Intro\n- one\n- two", "<p>Intro</p><ul><li><p>one</p></li><li><p>two</p></li></ul>"],
    ["-nospace", "<p>-nospace</p>"],
    ["1) first\r\n2) second\r3.", "<ol><li><p>first</p></li><li><p>second</p></li></ol><p>3.</p>"],
    ["• a\n1. b\n* c", "<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol><ul><li><p>c</p></li></ul>"],
    ["- a\n\n- b", "<ul><li><p>a</p></li></ul><ul><li><p>b</p></li></ul>"],
    ["5 < 6 & \"q\" 'a'", "<p>5 &lt; 6 &amp; &quot;q&quot; &#39;a&#39;</p>"],
    ["  padded  ", "<p>padded</p>"],
    // A mark followed by blanks alone holds no item.
    ["Intro\n-   \n2.  ", "<p>Intro</p><p>-</p><p>2.</p>"],
  ])("%j", (text, html) => expect(plainTextToHtml(text)).toBe(html));

  test("commentToHtml keeps HTML, converts plain text and empties nothing", () => {
    expect(commentToHtml("")).toBe("");
    expect(commentToHtml("<p>x</p>")).toBe("<p>x</p>");
    expect(commentToHtml("5 < 6")).toBe("<p>5 &lt; 6</p>");
  });
});

describe("HTML to plain text", () => {
  test.each([
    ["", ""],
    ["plain - kept as is ", "plain - kept as is "],
    ["<p>One</p><p>Two  <b>bold</b></p>", "One\nTwo bold"],
    ["a<br>b", "a\nb"],
    ['<ol start="3"><li>first<ul><li>inner</li></ul></li><li>second</li></ol>', "3. first\n  • inner\n4. second"],
    ['<ol start="0"><li>a</li></ol><ol start="x"><li>b</li></ol>', "1. a\n1. b"],
    ["<ul><li><p>a</p><p>b</p></li></ul>", "• a b"],
    ["<div>x<h2>Head</h2>y</div>", "x\nHead\ny"],
    // Mis-nested markup is read as the parser repairs it.
    ["<p><b>bold <i>both</b> italic</i></p>", "bold both italic"],
    ["<ul><li>a<li>b</ul>", "• a\n• b"],
  ])("%j", (html, text) => expect(commentPlainText(html)).toBe(text));
});

describe("the empty test", () => {
  test.each([
    [undefined, true],
    ["", true],
    ["   ", true],
    ["x", false],
    ["<p>&nbsp;</p>", true],
    ["<p><br></p><p> </p>", true],
    ['<p><img src="data:image/png;base64,AA=="></p>', false],
    ["<p>a</p>", false],
  ])("%j is empty: %s", (comment, empty) => expect(isEmptyComment(comment)).toBe(empty));
});

describe("the sanitiser", () => {
  test.each([
    ["", ""],
    ["<p>&nbsp;</p>", ""],
    ["Plain\n- item", "<p>Plain</p><ul><li><p>item</p></li></ul>"],
    ["<p>a</p><script>alert(1)</script><iframe src='x'>in</iframe><form><p>f</p></form><p>b</p>", "<p>a</p><p>b</p>"],
    ["<div>kept <h5>text</h5></div>", "kept text"],
    ["<div><table><tr><td>cell</td></tr></table></div>", "cell"],
    ["<table><tr><td>5 < 6</td></tr></table>", "<p>&lt;table&gt;&lt;tr&gt;&lt;td&gt;5 &lt; 6&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</p>"],
    ['<p onclick="x()" class="c" style="color:red; text-align: Center">t</p>', '<p style="text-align: center">t</p>'],
    ['<p style="text-align: middle">t</p>', "<p>t</p>"],
    ['<a href=" https://example.org/a ">l</a>', '<a href="https://example.org/a" target="_blank" rel="noopener noreferrer">l</a>'],
    ['<a href="mailto:a@b.example">m</a>', '<a href="mailto:a@b.example" target="_blank" rel="noopener noreferrer">m</a>'],
    ['<a href="javascript:alert(1)">bad</a>', "<a>bad</a>"],
    ['<a href="file:///etc/passwd">f</a>', "<a>f</a>"],
    ['<p><img src="ftp://x/y.png" alt="a">t</p>', "<p>t</p>"],
    ['<img src="data:image/png;base64,AAAA" alt="shot" width="5">', '<img src="data:image/png;base64,AAAA" alt="shot" style="max-width: 100%; height: auto;">'],
    ['<ol start="3" type="a"><li>x</li></ol><ol start="3x"><li>y</li></ol>', '<ol start="3"><li>x</li></ol><ol><li>y</li></ol>'],
    ["<p>a<!-- note --></p>", "<p>a</p>"],
    ["<p><svg><script>x</script></svg>ok</p>", "<p>ok</p>"],
    ["<p><b>bold <i>both</b> italic</i></p>", "<p><b>bold <i>both</i></b><i> italic</i></p>"],
    ["<ul><li>nested<ul><li><div>deep</div></li></ul></li></ul>", "<ul><li>nested<ul><li>deep</li></ul></li></ul>"],
    ["<template><p>t</p></template><p>x</p>", "<p>x</p>"],
    ["<p>5 &lt; 6</p>", "<p>5 &lt; 6</p>"],
  ])("%j", (comment, html) => expect(commentHtml(comment)).toBe(html));
});

describe("appending a bank entry", () => {
  test.each([
    ["<ul><li><p>one</p></li><li><p>two</p></li></ul>", "• three", "<ul><li><p>one</p></li><li><p>two</p></li><li><p>three</p></li></ul>"],
    ["<p>Para</p>", "- next", "<p>Para</p><ul><li><p>next</p></li></ul>"],
    ["<p>Para</p>", "  ", "<p>Para</p>"],
    ["", "first", "<ul><li><p>first</p></li></ul>"],
    ["<ul><li><p>a</p></li></ul><p></p><p>&nbsp;</p>", "b", "<ul><li><p>a</p></li><li><p>b</p></li></ul>"],
    ["Older plain", "x < y", "<p>Older plain</p><ul><li><p>x &lt; y</p></li></ul>"],
  ])("%j + %j", (comment, entry, html) => expect(appendBankComment(comment, entry)).toBe(html));
});

describe("mapping the text", () => {
  const upper = (text: string) => text.toUpperCase();
  test.each([
    ["", ""],
    ["plain text", "PLAIN TEXT"],
    ['<p class="k"> hello <b>ann</b> </p>', '<p class="k"> HELLO <b>ANN</b> </p>'],
    ["<p>a &lt; b</p>", "<p>A &lt; B</p>"],
  ])("%j", (comment, mapped) => expect(mapCommentText(comment, upper)).toBe(mapped));
});
