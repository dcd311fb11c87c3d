// Talks to the club server: JSON requests, the staff session token on every call, and errors that carry the
// server's own message so screens can show it word for word.

const TOKEN_KEY = 'zevaro.staffToken';
const listeners = new Set();
let token = sessionStorage.getItem(TOKEN_KEY) || '';

export class ApiError extends Error {
  constructor(message, status, body) {
    super(message);
    this.status = status;
    this.body = body;
  }
}

export function staffToken() {
  return token;
}

export function setStaffToken(value) {
  token = String(value ?? '').trim();
  if (token) sessionStorage.setItem(TOKEN_KEY, token);
  else sessionStorage.removeItem(TOKEN_KEY);
}

// Called when the server says a staff sign-in is needed, so the frame can show the sign-in screen.
export function onSignInRequired(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// A URL for links the browser opens itself (receipts, downloads): the token travels in the query.
export function apiUrl(path, params = {}) {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value !== undefined && value !== null && value !== '') query.set(key, value);
  }
  if (token) query.set('_zvr_tok', token);
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

const UNREACHABLE = 'The club server did not answer. Check that Zevaro Fit is running on the front-desk PC.';

async function send(url, options) {
  try {
    return await fetch(url, { cache: 'no-store', ...options });
  } catch {
    throw new ApiError(UNREACHABLE, 0, null);
  }
}

async function readJson(response) {
  const text = await response.text();
  let body = null;
  try {
    body = text ? JSON.parse(text) : null;
  } catch {
    body = null;
  }
  if (!response.ok || !body || body.ok === false) {
    if (body?.rbacRequired) listeners.forEach((listener) => listener());
    const message = body?.error || text.trim() || `The server answered with status ${response.status}.`;
    throw new ApiError(message, response.status, body);
  }
  return body;
}

export async function getJson(path, params) {
  return readJson(await send(apiUrl(path, params)));
}

// A GET that revalidates the copy the caller keeps: the caller sends the ETag of its copy, and a 304 means
// that copy is still current (changed false, no body).
export async function getJsonIfChanged(path, params, etag) {
  const headers = etag ? { 'If-None-Match': etag } : {};
  const response = await send(apiUrl(path, params), { headers });
  if (response.status === 304) return { changed: false, etag };
  const body = await readJson(response);
  return { changed: true, etag: response.headers.get('ETag') || '', body };
}

export async function getText(path, params) {
  const response = await send(apiUrl(path, params));
  const text = await response.text();
  if (!response.ok) {
    let message = text.trim() || `The server answered with status ${response.status}.`;
    try {
      message = JSON.parse(text).error || message;
    } catch {
      // a plain-text refusal is shown as it is
    }
    throw new ApiError(message, response.status, null);
  }
  return text;
}

const sendJsonBody = async (url, body) =>
  readJson(
    await send(url, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    }),
  );

export async function postJson(path, body = {}) {
  return sendJsonBody(path, token ? { ...body, _zvrToken: token } : body);
}

// A POST whose body the server keeps member for member (the business profile): the token travels in the
// query instead, so it never becomes one of the stored members.
export async function postRecord(path, body = {}) {
  return sendJsonBody(apiUrl(path), body);
}

export async function deleteJson(path, params) {
  return readJson(await send(apiUrl(path, params), { method: 'DELETE' }));
}
