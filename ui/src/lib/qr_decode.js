// Reads a QR code out of pixels: a video frame from the camera or a photo file.
import jsQR from 'jsqr';

// Large camera frames are scaled down first: decoding a 640-pixel frame is fast and still finds a card held
// up to the camera.
const MAX_SIDE = 640;

export function decodeFromSource(source, width, height, canvas = document.createElement('canvas')) {
  if (!width || !height) return '';
  const scale = Math.min(1, MAX_SIDE / Math.max(width, height));
  canvas.width = Math.round(width * scale);
  canvas.height = Math.round(height * scale);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  const found = jsQR(pixels.data, pixels.width, pixels.height, { inversionAttempts: 'attemptBoth' });
  return found?.data?.trim() || '';
}

export async function decodeFromFile(file) {
  const bitmap = await createImageBitmap(file);
  try {
    return decodeFromSource(bitmap, bitmap.width, bitmap.height);
  } finally {
    bitmap.close();
  }
}
