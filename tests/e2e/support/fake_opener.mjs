// The desktop's opener (xdg-open), played by a small sh script first on the program's PATH: it keeps each
// address it is handed, one a line, instead of starting a browser.
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

export function fakeOpener() {
  const bin = mkdtempSync(path.join(tmpdir(), "zevaro-fake-opener-"));
  const log = path.join(bin, "opened.txt");
  writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(path.join(bin, "xdg-open"), 0o755);
  return {
    env: { PATH: `${bin}:${process.env.PATH}` },
    opened: () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").slice(0, -1) : []),
    remove: () => rmSync(bin, { recursive: true, force: true }),
  };
}
