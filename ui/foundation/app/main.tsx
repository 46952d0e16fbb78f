import "./index.css";

import { boot } from "./boot";

const container = document.getElementById("root");
if (container === null) {
  console.error('The page has no element with the id "root".');
} else {
  boot(container).catch((error: unknown) => {
    console.error("ScoreHarbour could not start:", error);
  });
}
