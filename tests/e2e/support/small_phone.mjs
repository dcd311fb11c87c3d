// A screenshot at the narrowest phone the desk supports (375 px wide), beside the usual two sizes, for the
// screens and dialogs whose rows and buttons wrap the most.
import { mkdirSync } from "node:fs";
import path from "node:path";
import { DESKTOP } from "./browser.mjs";

const folder = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");
export const SMALL_PHONE = { width: 375, height: 667 };

// Answers how far the page or the open dialog is wider than the phone (0 when it fits). shown, a locator, is
// scrolled into view at the phone's size first (a warning low in a long dialog, say).
export async function captureSmallPhone(page, name, shown) {
  mkdirSync(folder, { recursive: true });
  await page.setViewportSize(SMALL_PHONE);
  await page.waitForTimeout(150);
  await shown?.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(folder, `${name}-375.png`), fullPage: true });
  const overflow = await page.evaluate(() => {
    const dialog = document.querySelector("dialog[open]");
    const page = document.documentElement.scrollWidth - window.innerWidth;
    return Math.max(page, dialog ? dialog.scrollWidth - dialog.clientWidth : 0);
  });
  await page.setViewportSize(DESKTOP);
  return overflow;
}
