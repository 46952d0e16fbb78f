import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { FileDown, Trash2 } from "lucide-react";
import { describe, expect, it, vi } from "vitest";

import { ActionButton } from "./ActionButton";
import { DropdownMenu } from "./DropdownMenu";
import { MoreMenu } from "./MoreMenu";
import { PageActions } from "./PageActions";

function pageBarSlot(): HTMLElement {
  const slot = document.createElement("div");
  slot.id = "qz-page-actions";
  slot.className = "qz-pagebar-actions";
  document.body.append(slot);
  return slot;
}

describe("PageActions", () => {
  it("renders its commands into the page bar's slot", () => {
    const slot = pageBarSlot();
    const { container } = render(
      <PageActions>
        <ActionButton>Save</ActionButton>
      </PageActions>,
    );
    expect(within(slot).getByRole("button", { name: "Save" }).parentElement).toHaveClass("qz-actions");
    expect(container).toBeEmptyDOMElement();
  });

  it("renders nothing while not active, even with the slot there", () => {
    const slot = pageBarSlot();
    const { container } = render(
      <PageActions active={false}>
        <ActionButton>Save</ActionButton>
      </PageActions>,
    );
    expect(slot).toBeEmptyDOMElement();
    expect(container).toBeEmptyDOMElement();
  });

  it("renders in place outside the shell", () => {
    render(
      <PageActions>
        <ActionButton>Save</ActionButton>
      </PageActions>,
    );
    expect(screen.getByRole("button", { name: "Save" }).parentElement).toHaveClass("qz-actions", "qz-actions-inline");
  });

  it("finds the slot when the page bar is rendered beside the page in the same pass", () => {
    render(
      <>
        <PageActions>
          <ActionButton>Export</ActionButton>
        </PageActions>
        <div id="qz-page-actions" data-testid="slot" />
      </>,
    );
    expect(within(screen.getByTestId("slot")).getByRole("button", { name: "Export" })).toBeInTheDocument();
  });
});

describe("ActionButton", () => {
  it("is a plain button with its label and the flags' classes, and runs its command", async () => {
    const onClick = vi.fn();
    render(
      <ActionButton icon={FileDown} primary onClick={onClick} title="Save a copy">
        Export
      </ActionButton>,
    );
    const button = screen.getByRole("button", { name: "Export" });
    expect(button).toHaveAttribute("type", "button");
    expect(button).toHaveClass("qz-btn", "qz-btn-primary");
    expect(button).toHaveAttribute("title", "Save a copy");
    expect(button.querySelector("svg")).toHaveAttribute("aria-hidden", "true");
    await userEvent.click(button);
    expect(onClick).toHaveBeenCalledOnce();
  });

  it("shows only the icon when icon-only; the label names it and is its tooltip", () => {
    render(
      <ActionButton icon={Trash2} danger iconOnly>
        Delete
      </ActionButton>,
    );
    const button = screen.getByRole("button", { name: "Delete" });
    expect(button).toHaveClass("qz-btn", "qz-btn-danger", "qz-btn-icon");
    expect(button).toHaveAttribute("title", "Delete");
    expect(button).not.toHaveTextContent("Delete");
  });

  it("does nothing when disabled", async () => {
    const onClick = vi.fn();
    render(
      <ActionButton disabled onClick={onClick}>
        Save
      </ActionButton>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(onClick).not.toHaveBeenCalled();
  });
});

describe("DropdownMenu", () => {
  function renderMenu(overrides: { archive?: () => void; remove?: () => void; showArchive?: boolean; placedIn?: string | undefined } = {}) {
    const exportJson = vi.fn();
    const remove = overrides.remove ?? vi.fn();
    render(
      <>
        <button type="button">Elsewhere</button>
        <DropdownMenu
          label="Export"
          icon={FileDown}
          placedIn={overrides.placedIn}
          items={[
            { label: "As JSON", onClick: exportJson, hint: "Ctrl+E" },
            overrides.showArchive === true && { label: "Archive", onClick: overrides.archive },
            { label: "As HTML", disabled: true },
            false,
            { separator: true },
            { label: "Delete", danger: true, onClick: remove, title: "Delete it for good" },
          ]}
        />
      </>,
    );
    return { exportJson, remove, button: screen.getByRole("button", { name: "Export" }) };
  }

  it("opens on click with only the real items, the first enabled one focused", async () => {
    const { button } = renderMenu();
    expect(button).toHaveAttribute("aria-haspopup", "menu");
    expect(button).toHaveAttribute("aria-expanded", "false");
    await userEvent.click(button);

    expect(button).toHaveAttribute("aria-expanded", "true");
    expect(button).toHaveClass("is-open");
    const menu = screen.getByRole("menu");
    expect(menu).toHaveClass("qz-menu", "qz-menu-right");
    expect(within(menu).getAllByRole("menuitem").map((item) => item.textContent)).toEqual(["As JSONCtrl+E", "As HTML", "Delete"]);
    expect(within(menu).getAllByRole("separator")).toHaveLength(1);
    expect(screen.getByRole("menuitem", { name: /As JSON/ })).toHaveFocus();
    expect(screen.getByRole("menuitem", { name: "Delete" })).toHaveClass("qz-menu-item", "is-danger");
    expect(screen.getByText("Ctrl+E")).toHaveClass("qz-menu-hint");

    await userEvent.click(button);
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("closes before running the chosen item; a disabled item does nothing", async () => {
    const remove = vi.fn(() => expect(screen.queryByRole("menu")).not.toBeInTheDocument());
    const { button } = renderMenu({ remove });
    await userEvent.click(button);
    await userEvent.click(screen.getByRole("menuitem", { name: "As HTML" }));
    expect(screen.getByRole("menu")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("menuitem", { name: "Delete" }));
    expect(remove).toHaveBeenCalledOnce();
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("moves through the enabled items with the arrow keys, wrapping at the ends", async () => {
    const { button } = renderMenu({ showArchive: true });
    await userEvent.click(button);
    const focused = () => document.activeElement?.textContent;
    expect(focused()).toBe("As JSONCtrl+E");
    await userEvent.keyboard("{ArrowDown}");
    expect(focused()).toBe("Archive");
    await userEvent.keyboard("{ArrowDown}");
    expect(focused()).toBe("Delete");
    await userEvent.keyboard("{ArrowDown}");
    expect(focused()).toBe("As JSONCtrl+E");
    await userEvent.keyboard("{ArrowUp}");
    expect(focused()).toBe("Delete");
    await userEvent.keyboard("{Enter}");
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });

  it("closes on Escape and gives the focus back to its button", async () => {
    const { button } = renderMenu();
    await userEvent.click(button);
    await userEvent.keyboard("{ArrowDown}{Escape}");
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(button).toHaveFocus();
  });

  it.each([
    ["in its own box", undefined],
    ["placed by its container", "cell-menu"],
  ])("closes on a mouse press outside, not on one inside (%s)", async (_, placedIn) => {
    const { button, exportJson } = renderMenu({ placedIn });
    expect(button.parentElement?.classList.contains("qz-menu-root")).toBe(placedIn === undefined);
    if (placedIn !== undefined) expect(button).toHaveClass("qz-btn", placedIn);
    await userEvent.click(button);
    await userEvent.pointer({ keys: "[MouseLeft>]", target: screen.getByRole("menu") });
    await userEvent.pointer({ keys: "[/MouseLeft]" });
    expect(screen.getByRole("menu")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Elsewhere" }));
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(exportJson).not.toHaveBeenCalled();
  });

  it("leaves the keys alone once closed", async () => {
    const { button } = renderMenu();
    await userEvent.click(button);
    await userEvent.keyboard("{Escape}");
    const arrow = new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true, cancelable: true });
    document.body.dispatchEvent(arrow);
    expect(arrow.defaultPrevented).toBe(false);
    expect(button).toHaveFocus();
  });
});

describe("MoreMenu", () => {
  it("is an icon-only menu named by its label, with the tooltip '<label> commands'", async () => {
    const rename = vi.fn();
    render(<MoreMenu items={[{ label: "Rename…", onClick: rename }]} />);
    const button = screen.getByRole("button", { name: "More" });
    expect(button).toHaveClass("qz-btn", "qz-btn-icon");
    expect(button).toHaveAttribute("title", "More commands");
    expect(button.querySelector(".qz-btn-chevron")).toBeNull();
    await userEvent.click(button);
    await userEvent.click(screen.getByRole("menuitem", { name: "Rename…" }));
    expect(rename).toHaveBeenCalledOnce();
  });

  it("takes another label", () => {
    render(<MoreMenu label="Rubric" items={[]} />);
    expect(screen.getByRole("button", { name: "Rubric" })).toHaveAttribute("title", "Rubric commands");
  });
});
