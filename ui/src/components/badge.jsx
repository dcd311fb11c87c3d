// A status word in its colour (member status, check-in result, session status).
export function StatusBadge({ value }) {
  const word = String(value ?? '');
  return <span class={`badge badge-${word.replace(/\s+/g, '')}`}>{word}</span>;
}
