// A file the user picked, read whole as a data URI ("data:image/png;base64,…").
export function readAsDataUri(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

// A file the user picked, read whole as its bytes in Base64 (the data URI without its prefix).
export async function readAsBase64(file) {
  const uri = await readAsDataUri(file);
  return uri.slice(uri.indexOf(',') + 1);
}
