// The CUPS commands the program prints through, played by two small sh scripts in a temporary bin folder put
// first on the program's PATH. The fake lpstat lists two queues (the system default one ready, the other
// disabled); the fake lp keeps each job: its arguments and a copy of the file it was given, since the program
// deletes its spool file once lp answers. failNext() makes lp refuse the way CUPS does for an unknown queue.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

export const RECEIPT_QUEUE = "Front_Desk_TM20";
export const OFFICE_QUEUE = "Office_LaserJet";
export const LP_REFUSAL = "lp: The printer or class does not exist.";

const lpstatScript = `#!/bin/sh
# Answers each option in turn, as lpstat does when given several.
for option in "$@"; do
  case "$option" in
    -d) echo "system default destination: ${RECEIPT_QUEUE}" ;;
    -e) printf '%s\\n' "${RECEIPT_QUEUE}" "${OFFICE_QUEUE}" ;;
    -p)
      echo "printer ${RECEIPT_QUEUE} is idle.  enabled since Thu 17 Dec 2026 08:00:00 EAT"
      echo "printer ${OFFICE_QUEUE} disabled since Thu 17 Dec 2026 08:00:00 EAT -"
      printf '\\treason unknown\\n'
      ;;
    -v)
      echo "device for ${RECEIPT_QUEUE}: usb://EPSON/TM-T20III?serial=X5E1234567"
      echo "device for ${OFFICE_QUEUE}: socket://office-laserjet.local:9100"
      ;;
    -a)
      echo "${RECEIPT_QUEUE} accepting requests since Thu 17 Dec 2026 08:00:00 EAT"
      echo "${OFFICE_QUEUE} accepting requests since Thu 17 Dec 2026 08:00:00 EAT"
      ;;
    -s)
      echo "system default destination: ${RECEIPT_QUEUE}"
      echo "device for ${RECEIPT_QUEUE}: usb://EPSON/TM-T20III?serial=X5E1234567"
      echo "device for ${OFFICE_QUEUE}: socket://office-laserjet.local:9100"
      ;;
  esac
done
exit 0
`;

const lpScript = (jobs) => `#!/bin/sh
jobs='${jobs}'
if [ -e "$jobs/fail-next" ]; then
  rm -f "$jobs/fail-next"
  echo "${LP_REFUSAL}" >&2
  exit 1
fi
n=$(ls "$jobs" | grep -c '\\.args$')
n=$((n + 1))
: > "$jobs/job-$n.args"
for argument in "$@"; do
  printf '%s\\n' "$argument" >> "$jobs/job-$n.args"
  if [ -f "$argument" ]; then cp "$argument" "$jobs/job-$n.file"; fi
done
echo "request id is ${RECEIPT_QUEUE}-$n (1 file(s))"
`;

export function fakePrinterCommands() {
  const root = mkdtempSync(path.join(tmpdir(), "zevaro-fake-cups-"));
  const bin = path.join(root, "bin");
  const jobs = path.join(root, "jobs");
  mkdirSync(bin);
  mkdirSync(jobs);
  writeFileSync(path.join(bin, "lpstat"), lpstatScript);
  writeFileSync(path.join(bin, "lp"), lpScript(jobs));
  chmodSync(path.join(bin, "lpstat"), 0o755);
  chmodSync(path.join(bin, "lp"), 0o755);

  // Jobs in the order lp took them: { args, file } with the file's bytes.
  const printed = () =>
    readdirSync(jobs)
      .filter((name) => name.endsWith(".args"))
      .map((name) => Number(name.slice(4, -5)))
      .sort((a, b) => a - b)
      .map((n) => {
        const file = path.join(jobs, `job-${n}.file`);
        return {
          args: readFileSync(path.join(jobs, `job-${n}.args`), "utf8").split("\n").slice(0, -1),
          file: existsSync(file) ? readFileSync(file) : null,
        };
      });
  return {
    env: { PATH: `${bin}:${process.env.PATH}` },
    printed,
    failNext: () => writeFileSync(path.join(jobs, "fail-next"), ""),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}
