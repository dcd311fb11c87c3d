// A staged update replaces the program's executable when the program stops, so the update tests run a copy
// of it in a temporary folder: the build's own executable stays as it is for the other tests.
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

// Points ZEVARO_FIT at a fresh copy of the program; the returned restore() points it back and removes the copy.
export function runProgramFromCopy() {
  const original = process.env.ZEVARO_FIT;
  const folder = mkdtempSync(path.join(tmpdir(), "zevaro-e2e-program-"));
  const copy = path.join(folder, "zevaro-fit");
  copyFileSync(original, copy);
  process.env.ZEVARO_FIT = copy;
  return {
    restore() {
      process.env.ZEVARO_FIT = original;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
