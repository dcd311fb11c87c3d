// A camera for headless Chromium: a Y4M video file that shows a receipt's QR code, played by Chromium's
// fake capture device in place of a webcam.
import { writeFileSync } from "node:fs";
import path from "node:path";

const WIDTH = 320;
const HEIGHT = 240;
const SCALE = 2;
const FRAMES = 10;

// The receipt's badge is an SVG of dark rectangles in a 102-unit box; this draws it into a luma grid.
function badgeModules(receiptHtml) {
  const badge = receiptHtml.slice(
    receiptHtml.indexOf("<svg"),
    receiptHtml.indexOf("</svg>"),
  );
  const dark = new Uint8Array(102 * 102);
  for (const rect of badge.matchAll(
    /<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"/g,
  )) {
    const [x, y, width, height] = rect.slice(1).map(Number);
    for (let row = y; row < y + height; row += 1)
      dark.fill(1, row * 102 + x, row * 102 + x + width);
  }
  return dark;
}

export function writeQrVideo(receiptHtml, folder) {
  const dark = badgeModules(receiptHtml);
  const luma = new Uint8Array(WIDTH * HEIGHT).fill(235);
  const left = (WIDTH - 102 * SCALE) / 2;
  const top = (HEIGHT - 102 * SCALE) / 2;
  for (let y = 0; y < 102 * SCALE; y += 1) {
    for (let x = 0; x < 102 * SCALE; x += 1) {
      if (dark[Math.floor(y / SCALE) * 102 + Math.floor(x / SCALE)])
        luma[(top + y) * WIDTH + left + x] = 16;
    }
  }
  const chroma = new Uint8Array((WIDTH / 2) * (HEIGHT / 2)).fill(128);
  const frame = Buffer.concat([Buffer.from("FRAME\n"), luma, chroma, chroma]);
  const header = Buffer.from(
    `YUV4MPEG2 W${WIDTH} H${HEIGHT} F10:1 Ip A1:1 C420jpeg\n`,
  );
  const file = path.join(folder, "camera.y4m");
  writeFileSync(file, Buffer.concat([header, ...Array(FRAMES).fill(frame)]));
  return file;
}
