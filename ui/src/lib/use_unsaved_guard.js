// Warns before a half-filled form is lost: on a reload or closing the tab (the browser's own leave-page
// prompt) and on a change of screen through the address hash (a menu link, Back, F2).
//
// Every guarded form on the page shares one pair of listeners, so two changed forms ask once, not twice.
// A hash change fires popstate before hashchange, and the router follows hashchange by reading the address:
// so a refused change puts the address back in popstate, and the router then finds the screen unchanged.
import { useLayoutEffect } from 'preact/hooks';

const LEAVE_QUESTION = 'This form has changes that are not saved yet. Leave and lose them?';
const changedForms = new Set();
let shownUrl = '';

function onBeforeUnload(event) {
  event.preventDefault();
  // Older Chromium and the Edge web view only prompt when returnValue is set.
  event.returnValue = '';
}

function onPopState() {
  if (window.location.href === shownUrl) return;
  if (window.confirm(LEAVE_QUESTION)) {
    shownUrl = window.location.href;
    return;
  }
  history.replaceState(history.state, '', shownUrl);
}

function listen(on) {
  if (on) shownUrl = window.location.href;
  const change = on ? window.addEventListener : window.removeEventListener;
  change.call(window, 'beforeunload', onBeforeUnload);
  change.call(window, 'popstate', onPopState);
}

// dirty: a field was changed and not yet saved.
// Armed as the change is drawn, not after the next frame: a Back pressed right after typing is caught too.
export function useUnsavedGuard(dirty) {
  useLayoutEffect(() => {
    if (!dirty) return undefined;
    const form = {};
    if (changedForms.size === 0) listen(true);
    changedForms.add(form);
    return () => {
      changedForms.delete(form);
      if (changedForms.size === 0) listen(false);
    };
  }, [dirty]);
}

// True when one of the keys (all of the baseline's by default) holds another value than the baseline: the
// values a form started from or last saved.
export function hasChanges(values, baseline, keys = Object.keys(baseline)) {
  return keys.some((key) => String(values[key] ?? '') !== String(baseline[key] ?? ''));
}
