import "./index.css";

import { startApplication } from "./boot";

startApplication(document.getElementById("root")).catch((error: unknown) => {
  console.error("ScoreHarbour could not start:", error);
});
