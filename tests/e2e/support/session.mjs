// One browser test file's world: the program with a fresh database, data put in place through the API, a
// browser on the program's page, and a way to open screens from the menu.
import assert from "node:assert/strict";
import { after, before } from "node:test";
import { openBrowser } from "./browser.mjs";
import { clubApi } from "./club_api.mjs";
import { startProgram } from "./program.mjs";

// prepare(appDir) and env run before the program starts (see startProgram); seed(api) runs before the browser
// opens; browserArgs(program, api) may add Chromium flags that depend on the seeded data (a fake camera
// showing a member's code, say).
export async function startSession({ prepare, env, seed, browserArgs } = {}) {
  const program = await startProgram({ prepare, env });
  const api = clubApi(program.url);
  let browser;
  try {
    if (seed) await seed(api);
    browser = await openBrowser(
      program.url,
      browserArgs ? await browserArgs(program, api) : [],
    );
  } catch (failure) {
    await program.stop();
    throw failure;
  }
  const { page } = browser;
  await page.goto("/");
  await page.locator("main[data-screen]").waitFor();

  // Opens a screen from the menu, as staff do, and waits until it shows.
  const openScreen = async (label, id) => {
    await page
      .getByRole("navigation", { name: "Screens" })
      .getByRole("link", { name: label })
      .click();
    await page.locator(`main[data-screen="${id}"]`).waitFor();
  };

  const close = async () => {
    await browser.close();
    await program.stop();
  };
  return { ...browser, program, api, openScreen, close };
}

// Gives a describe block its session: started before the first test and closed after the last, which also
// fails the block if the page logged errors.
export function withSession(options) {
  const handle = {};
  before(async () => {
    Object.assign(handle, await startSession(options));
  });
  after(async () => {
    const problems = handle.problems ?? [];
    await handle.close?.();
    assert.deepEqual(problems, [], "the page logged errors");
  });
  return handle;
}
