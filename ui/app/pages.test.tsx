import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { PAGE_FAILED_RETRY, PAGE_FAILED_TITLE } from "./PageFailure";
import { lazyPage, PageView, preloadPage, type PageComponents, type PageProps } from "./pages";

function Counter({ fromTab }: PageProps) {
  const [count, setCount] = useState(0);
  return (
    <button type="button" data-from={fromTab ?? ""} onClick={() => setCount(count + 1)}>
      {count}
    </button>
  );
}

/** A lazy page whose module arrives when the test says so. */
function deferredPage() {
  let arrive = (): void => {};
  const load = vi.fn(() => new Promise<typeof Counter>((resolve) => (arrive = () => resolve(Counter))));
  return { page: lazyPage(load), load, arrive: () => arrive() };
}

describe("lazy pages", () => {
  it("loads a page's module once, shows its empty body meanwhile and keeps its state once it arrives", async () => {
    const { page, load, arrive } = deferredPage();
    const pages: PageComponents = { help: page };
    const { container, rerender } = render(<PageView id="help" pages={pages} fromTab="home" />);
    expect(container.querySelector('section[data-page="help"]')).not.toBeNull();
    expect(load).toHaveBeenCalledTimes(1);

    await act(async () => {
      arrive();
      await Promise.resolve();
    });
    fireEvent.click(screen.getByRole("button"));
    rerender(<PageView id="help" pages={pages} fromTab="home" />);
    expect(screen.getByRole("button")).toHaveTextContent("1");
    expect(screen.getByRole("button")).toHaveAttribute("data-from", "home");
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("draws a preloaded page in the first render", async () => {
    const { page, arrive } = deferredPage();
    const pages: PageComponents = { gradebook: page, home: Counter };
    const loading = preloadPage(pages, "gradebook");
    arrive();
    await loading;
    // Plain components and ids without a page need no loading.
    await expect(preloadPage(pages, "home")).resolves.toBeUndefined();
    await expect(preloadPage(pages, "calculators")).resolves.toBeUndefined();

    const { container } = render(<PageView id="gradebook" pages={pages} fromTab={null} />);
    expect(screen.getByRole("button")).toHaveTextContent("0");
    expect(container.querySelector("section")).toBeNull();
  });

  it("tries again after a module could not be loaded", async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error("gone")).mockResolvedValue(Counter);
    const page = lazyPage(load);
    await expect(preloadPage({ help: page }, "help")).resolves.toBeUndefined();
    await page.preload();
    expect(load).toHaveBeenCalledTimes(2);
    render(<PageView id="help" pages={{ help: page }} fromTab={null} />);
    expect(screen.getByRole("button")).toHaveTextContent("0");
  });

  it("holds a page's fault to that page and lets it be tried again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let broken = true;
    function Fragile() {
      if (broken) throw new Error("The grade book could not be drawn.");
      return <p>drawn</p>;
    }
    const failing = lazyPage(vi.fn().mockRejectedValueOnce(new Error("Importing a module script failed.")).mockResolvedValue(Counter));
    const pages: PageComponents = { gradebook: Fragile, help: failing };

    render(
      <>
        <PageView id="gradebook" pages={pages} fromTab={null} />
        <nav>sidebar</nav>
      </>,
    );
    const alert = screen.getByRole("alert");
    expect(alert).toHaveTextContent(PAGE_FAILED_TITLE);
    expect(alert).toHaveTextContent("The grade book could not be drawn.");
    expect(screen.getByText("sidebar")).toBeInTheDocument();

    broken = false;
    fireEvent.click(screen.getByRole("button", { name: PAGE_FAILED_RETRY }));
    expect(screen.getByText("drawn")).toBeInTheDocument();

    // A page whose module could not be loaded says so in place of its body, and loads it again when asked.
    const { container } = render(<PageView id="help" pages={pages} fromTab={null} />);
    const failed = within(container);
    expect(await failed.findByText("Importing a module script failed.")).toBeInTheDocument();
    fireEvent.click(failed.getByRole("button", { name: PAGE_FAILED_RETRY }));
    expect(await failed.findByRole("button", { name: "0" })).toBeInTheDocument();
  });
});
