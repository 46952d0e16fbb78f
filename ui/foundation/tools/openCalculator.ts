import { SETTING } from "../persistence/settingsKeys";
import { settingsStore } from "../persistence/settingsStore";
import type { PageId } from "./toolRegistry";

/** The Calculators page's views, as another page may open it on one. */
export type CalculatorView = "grade" | "what-if" | "percent";

/** Shows the Calculators page on one of its views. */
export function openCalculator(setActiveTab: (page: PageId) => void, view: CalculatorView): void {
  settingsStore.setItem(SETTING.calculatorView, view);
  setActiveTab("calculators");
}
