// Installs this folder's npm packages (package-lock.json) when they are missing. The test
// suite runs it once before any browser check, so two checks started side by side never
// install at the same time (one would load files the other is still writing).
import { createRequire } from "node:module";
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "package.json"));
try {
  require.resolve("playwright-core");
  require.resolve("axe-core/axe.min.js");
} catch {
  console.log("installing playwright-core and axe-core (npm ci) ...");
  const r = spawnSync("npm", ["ci", "--no-audit", "--no-fund"], { cwd: here, stdio: "inherit" });
  if (r.status !== 0) {
    console.error("npm ci failed in " + here);
    process.exit(1);
  }
}
