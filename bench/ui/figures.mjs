// The bench's printed lines: a figure, its aim and whether it meets it, and what else explains it.
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export function printHeading(text) {
  console.log(`\n${text}`);
}

export function printFigure(label, value, aim, again = null, notes = [], unit = "ms") {
  const shown = (figure) => `${figure.toFixed(unit === "ms" ? 0 : 1).padStart(7)} ${unit}`;
  const verdict = (figure) => (figure <= aim ? "within aim" : "OVER AIM");
  let line = `${label.padEnd(48)} ${shown(value)}  ${verdict(value)}`;
  if (again !== null) line += `   again ${shown(again)}  ${verdict(again)}`;
  if (notes.length) line += `   (${notes.join(", ")})`;
  console.log(line);
}
