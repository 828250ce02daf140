// This folder's npm packages (package-lock.json): installed with npm ci when one is missing,
// then loaded. Under the test suite they are installed once before any check (by
// install-packages.js), so checks started side by side never install at the same time.
import { createRequire } from "node:module";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const folder = path.join(path.dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(path.join(folder, "package.json"));

export function installPackages() {
  try {
    require.resolve("playwright-core");
    require.resolve("axe-core/axe.min.js");
  } catch {
    console.log("installing playwright-core and axe-core (npm ci) ...");
    const r = spawnSync("npm", ["ci", "--no-audit", "--no-fund"], { cwd: folder, stdio: "inherit" });
    if (r.status !== 0) throw new Error("npm ci failed in " + folder);
  }
}

export function loadPlaywright() {
  installPackages();
  return require("playwright-core");
}
