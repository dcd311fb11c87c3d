// Runs inside the page from its first moment (a Playwright init script), so timings are taken on the
// page's own clock, free of the round trips between the bench and the browser:
//   - every fetch is counted while in flight, with its start and end;
//   - every change to the page is followed to the end of the frame that shows it (a frame, then a task:
//     the moment the main thread is free again after painting);
//   - the last key pressed and the last input event are stamped.
export function installPageProbe() {
  const probe = {
    inFlight: 0,
    lastFetchEnd: 0,
    fetches: [],
    lastShownAt: 0,
    lastKeyAt: 0,
    lastInputAt: 0,
  };
  window.__probe = probe;

  const originalFetch = window.fetch.bind(window);
  window.fetch = async (...args) => {
    const record = { url: String(args[0]?.url ?? args[0]), start: performance.now(), end: 0 };
    probe.fetches.push(record);
    probe.inFlight += 1;
    try {
      return await originalFetch(...args);
    } finally {
      // The body is read after this resolves; that time shows up as page changes that follow it.
      record.end = performance.now();
      probe.lastFetchEnd = record.end;
      probe.inFlight -= 1;
    }
  };

  const afterNextFrame = (callback) =>
    requestAnimationFrame(() => setTimeout(() => callback(performance.now()), 0));
  new MutationObserver(() => {
    afterNextFrame((at) => {
      probe.lastShownAt = Math.max(probe.lastShownAt, at);
    });
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });

  addEventListener("keydown", () => (probe.lastKeyAt = performance.now()), true);
  addEventListener("input", () => (probe.lastInputAt = performance.now()), true);

  // Resolves with the time, from since, until the page is settled: the condition holds, no request is in
  // flight, and nothing has changed for quietMs. The figure is when the last change was on screen.
  probe.settled = (since, condition, quietMs) =>
    new Promise((resolve) => {
      const check = () => {
        const last = Math.max(probe.lastShownAt, probe.lastFetchEnd, since);
        if (condition() && probe.inFlight === 0 && performance.now() - last >= quietMs) resolve(last - since);
        else setTimeout(check, 10);
      };
      check();
    });

  // Resolves with the time at which the condition first held on screen (the end of the frame that showed it).
  probe.shown = (condition) =>
    new Promise((resolve) => {
      const observer = new MutationObserver(() => check());
      const check = () => {
        if (!condition()) return;
        observer.disconnect();
        afterNextFrame(resolve);
      };
      observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
      check();
    });

  // The page's own conditions, named so the bench can ask for them with plain arguments.
  probe.conditions = {
    screen: (id) => () => Boolean(document.querySelector(`main[data-screen="${id}"]`)),
    membersMatching: (text) => () => {
      const rows = [...document.querySelectorAll('table[aria-label="Members"] tbody tr')];
      const needle = text.toLowerCase();
      return rows.length > 0 && rows.every((row) => row.textContent.toLowerCase().includes(needle));
    },
    banner: (text) => () =>
      [...document.querySelectorAll(".banner[data-status]")].some((banner) => banner.textContent.includes(text)),
    dialog: (name) => () =>
      [...document.querySelectorAll("dialog[open]")].some((dialog) => dialog.textContent.includes(name)),
  };
}
