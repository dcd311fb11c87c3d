// Unexpected errors of the interface go to the vendor through the program, so a fault seen at one desk is
// known without anyone writing it up. A few a minute at most: a fault in a loop would otherwise send one
// report per turn. A report never reports its own failure: the send's refusal is swallowed, and an error
// raised while a report is being made is not reported again.
const ROUTE = '/api/zevaro/error-report';
const MOST_PER_MINUTE = 3;
const MINUTE_MS = 60_000;
const LONGEST_TEXT = 4000;

let recent = [];
let reporting = false;

const clip = (text) => String(text ?? '').slice(0, LONGEST_TEXT);

// The screen the desk was on: the part of the address the interface routes by.
const currentSection = () => window.location.hash.replace(/^#\/?/, '').split(/[/?]/)[0] || 'workspace';

function describe(error, fallbackMessage) {
  return {
    section: currentSection(),
    error_message: clip(error?.message || fallbackMessage || String(error ?? '')),
    error_stack: clip(error?.stack),
    url: clip(window.location.href),
    user_agent: clip(navigator.userAgent),
  };
}

export function reportError(error, fallbackMessage) {
  if (reporting) return;
  const now = Date.now();
  recent = recent.filter((sentAt) => now - sentAt < MINUTE_MS);
  if (recent.length >= MOST_PER_MINUTE) return;
  recent.push(now);
  reporting = true;
  try {
    // Plain fetch, not the API client: a refusal here must not bring up the sign-in screen or a message.
    fetch(ROUTE, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(describe(error, fallbackMessage)),
    }).catch(() => {});
  } catch {
    // An error that cannot even be described is let go.
  } finally {
    reporting = false;
  }
}

export function reportUnexpectedErrors() {
  window.addEventListener('error', (event) => reportError(event.error, event.message));
  window.addEventListener('unhandledrejection', (event) => reportError(event.reason, 'Unhandled promise rejection'));
}
