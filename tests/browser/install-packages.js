// Installs this folder's npm packages (package-lock.json) when they are missing. The test
// suite runs it once before any browser check, so two checks started side by side never
// install at the same time (one would load files the other is still writing).
import { installPackages } from "./lib/packages.js";

try {
  installPackages();
} catch (e) {
  console.error(e.message);
  process.exit(1);
}
