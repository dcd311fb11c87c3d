// Hands bytes the server sent as Base64 to the browser as a download under the given name.
export function saveBase64File(fileName, base64, type = 'application/octet-stream') {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken the file once the click is handled; the address is let go after that.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
