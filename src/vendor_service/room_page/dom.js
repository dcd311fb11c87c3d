// Building the page from snapshot text: textContent only, so a name that is markup stays a name.
export const $ = (id) => document.getElementById(id);

export function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

export function badge(text, kind) {
  return el("span", `badge badge-${kind || String(text ?? "").replace(/\s+/g, "-")}`, text);
}

export function emptyRow(list, text) {
  list.append(el("li", "muted", text));
}
