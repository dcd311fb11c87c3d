// Screenshots of a screen at the desk's 1366 × 768 and at phone size, saved under the build folder for a
// person to look through.
import { mkdirSync } from "node:fs";
import path from "node:path";
import { DESKTOP, PHONE } from "./browser.mjs";

const folder = process.env.E2E_SCREENSHOTS || path.resolve("e2e-screenshots");

export async function captureBothSizes(page, name) {
  mkdirSync(folder, { recursive: true });
  await page.setViewportSize(DESKTOP);
  await page.waitForTimeout(150);
  await page.screenshot({ path: path.join(folder, `${name}-1366x768.png`) });
  await page.setViewportSize(PHONE);
  await page.waitForTimeout(150);
  await page.screenshot({
    path: path.join(folder, `${name}-phone.png`),
    fullPage: true,
  });
  const overflow = await page.evaluate(
    () => document.documentElement.scrollWidth - window.innerWidth,
  );
  await page.setViewportSize(DESKTOP);
  return { phoneOverflow: overflow };
}
