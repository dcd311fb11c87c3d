// Turns a camera frame or a picked picture into the small JPEG a member photo is stored as: at most 480
// pixels on the long side at quality 0.8, so an 8 MB phone picture travels as some 60 KB.
import { readAsDataUri } from './read_file.js';

const LONG_SIDE = 480;
const QUALITY = 0.8;

export function scaledJpeg(source, width, height) {
  const scale = Math.min(1, LONG_SIDE / Math.max(width, height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(width * scale));
  canvas.height = Math.max(1, Math.round(height * scale));
  const context = canvas.getContext('2d');
  // A transparent PNG gets white behind it, not the black JPEG would make of it.
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.imageSmoothingQuality = 'high';
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
  return canvas.toDataURL('image/jpeg', QUALITY);
}

// A file the browser cannot draw is sent as it is: the server judges it and says what is wrong with it, in
// the same words for every desk.
export async function photoFromFile(file) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    return readAsDataUri(file);
  }
  try {
    return scaledJpeg(bitmap, bitmap.width, bitmap.height);
  } finally {
    bitmap.close();
  }
}
