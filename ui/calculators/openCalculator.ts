import { SETTING } from "../foundation/persistence/settingsKeys";
import { settingsStore } from "../foundation/persistence/settingsStore";
import type { PageId } from "../foundation/tools/toolRegistry";
import type { CalculatorView } from "./calculatorMath";

/** Shows the Calculators page on one of its views. */
export function openCalculator(setActiveTab: (page: PageId) => void, view: CalculatorView): void {
  settingsStore.setItem(SETTING.calculatorView, view);
  setActiveTab("calculators");
}
