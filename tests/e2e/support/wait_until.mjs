// Waits for something the program does in the background (a vendor cycle, a sync) by asking again until the
// answer is truthy. Playwright's waitForFunction cannot do this with an async check: it takes the promise the
// check returns as a truthy answer at once, without waiting for it.
const POLL_MS = 250;

export async function waitUntil(what, check, { timeout = 60_000 } = {}) {
  const giveUpAt = Date.now() + timeout;
  for (;;) {
    const answer = await check();
    if (answer) return answer;
    if (Date.now() >= giveUpAt) throw new Error(`gave up waiting ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// The program's info document, as the interface reads it.
export const infoOf = async (baseUrl) => (await fetch(`${baseUrl}/api/zevaro/info`)).json();
